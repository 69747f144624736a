// The display service's operations, each written once: the Display interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// Opens the device; false when there is none.
PLATFORM_OPERATION(bool, Open, (), ())
PLATFORM_OPERATION(void, Close, (), ())
PLATFORM_OPERATION(bool, IsOpen, (), ())
PLATFORM_OPERATION(DisplayDriverInfo, DriverInfo, (), ())
// The desktop (window mode draws in its depth).
PLATFORM_OPERATION(DisplayMode, DesktopMode, (), ())
// Enters a full-screen mode: refresh 0 is the default rate. False when the
// mode or the rate is refused; the previous mode then stays.
PLATFORM_OPERATION(bool, SetFullScreenMode, (int width, int height, int bits, int refresh),
                   (width, height, bits, refresh))
// Back to the desktop's own mode (leaves full screen).
PLATFORM_OPERATION(void, RestoreMode, (), ())
// The mode in force: the full-screen one, else the desktop.
PLATFORM_OPERATION(DisplayMode, CurrentMode, (), ())
// Shows a picture. Window: scaled to destWidth x destHeight at (destX,
// destY) of the client area, nearest neighbour. Full screen: the largest
// whole-number scale that fits, centred on black.
PLATFORM_OPERATION(bool, Present, (const Picture& picture, int destX, int destY, int destWidth, int destHeight),
                   (picture, destX, destY, destWidth, destHeight))
// The first half of a present, for a program that waits for the blank
// between drawing and showing: the picture is drawn where the window
// system will read it, and a Present of the same picture and place next
// only hands it over (its pixels are not read again). A display that
// draws nothing ahead does all of it in Present.
PLATFORM_OPERATION(void, Stage, (const Picture& picture, int destX, int destY, int destWidth, int destHeight),
                   (picture, destX, destY, destWidth, destHeight))
// Vertical blank and scan line (emulated from the refresh rate where the
// host does not expose them).
PLATFORM_OPERATION(bool, InVerticalBlank, (), ())
PLATFORM_OPERATION(int, ScanLine, (), ())
// The rate the blank keeps to: the one the screen mode asked for, whatever
// the monitor runs at (0: the monitor's own), in window and full screen.
PLATFORM_OPERATION(void, SetBlankRate, (int refresh), (refresh))
// Microseconds from now to the first blank that begins later than
// now + delayUs (negative when that one has begun already): a waiter
// sleeps once to it instead of polling.
PLATFORM_OPERATION(int64_t, UsUntilBlankAfter, (int64_t delayUs), (delayUs))
// The monitor's own sync: on, each present waits for the monitor's next
// blank, where the renderer honours it (it may not: time the presents).
// False when it cannot be set at all.
PLATFORM_OPERATION(bool, SetPresentSync, (bool on), (on))
// True once after the full-screen display was lost (the window lost focus).
PLATFORM_OPERATION(bool, TakeDeviceLost, (), ())
