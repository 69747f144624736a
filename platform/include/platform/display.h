// Display service: the display "object" of the library's screen device.
// Display modes (8, 16 or 32 bits, a refresh request that may be refused),
// the presentation of a picture into the main window, the vertical blank and
// scan line, and the notice that the full-screen display was lost.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // stored bytes per pixel x 8
  int refreshRate = 0;   // Hz, 0 unknown
  uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

struct DisplayDriverInfo {
  std::string driver;       // driver name
  uint16_t version[4] = {}; // high word first
  std::string description;
  uint64_t totalMemory = 0; // bytes
  uint64_t freeMemory = 0;
};

// A picture to show: pixels in the layout of `mode` (16-bit 5:6:5, 32-bit
// X8R8G8B8, or 8-bit indices into palette of 256 0x00RRGGBB entries).
struct Picture {
  const void* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  int bitsPerPixel = 16;
  const uint32_t* palette = nullptr;
  // The program's own present of a finished frame, as opposed to a repaint of
  // the window or the picture shown by a mode change.
  bool endsFrame = false;
};

class Display {
 public:
  virtual ~Display() = default;
  // Opens the device; false when there is none.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual DisplayDriverInfo DriverInfo() = 0;
  // The desktop (window mode draws in its depth).
  virtual DisplayMode DesktopMode() = 0;
  // Enters a full-screen mode: refresh 0 is the default rate. False when the
  // mode or the rate is refused; the previous mode then stays.
  virtual bool SetFullScreenMode(int width, int height, int bits, int refresh) = 0;
  // Back to the desktop's own mode (leaves full screen).
  virtual void RestoreMode() = 0;
  // The mode in force: the full-screen one, else the desktop.
  virtual DisplayMode CurrentMode() = 0;
  // Shows a picture. Window: scaled to destWidth x destHeight at (destX,
  // destY) of the client area, nearest neighbour. Full screen: the largest
  // whole-number scale that fits, centred on black.
  virtual bool Present(const Picture& picture, int destX, int destY, int destWidth, int destHeight) = 0;
  // The first half of a present, for a program that waits for the blank
  // between drawing and showing: the picture is drawn where the window
  // system will read it, and a Present of the same picture and place next
  // only hands it over (its pixels are not read again). A display that
  // draws nothing ahead does all of it in Present.
  virtual void Stage(const Picture& picture, int destX, int destY, int destWidth, int destHeight) {
    (void)picture, (void)destX, (void)destY, (void)destWidth, (void)destHeight;
  }
  // Vertical blank and scan line (emulated from the refresh rate where the
  // host does not expose them).
  virtual bool InVerticalBlank() = 0;
  virtual int ScanLine() = 0;
  // The rate the blank keeps to: the one the screen mode asked for, whatever
  // the monitor runs at (0: the monitor's own), in window and full screen.
  virtual void SetBlankRate(int refresh) = 0;
  // Microseconds from now to the first blank that begins later than
  // now + delayUs (negative when that one has begun already): a waiter
  // sleeps once to it instead of polling.
  virtual int64_t UsUntilBlankAfter(int64_t delayUs) = 0;
  // The monitor's own sync: on, each present waits for the monitor's next
  // blank, where the renderer honours it (it may not: time the presents).
  // False when it cannot be set at all.
  virtual bool SetPresentSync(bool on) = 0;
  // True once after the full-screen display was lost (the window lost focus).
  virtual bool TakeDeviceLost() = 0;
};

}  // namespace platform
