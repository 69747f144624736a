// The input service's operations, each written once: the Input interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// Runs one set-up step; pad is the enumeration index for Device::Pad.
PLATFORM_OPERATION(bool, Setup, (Device device, DeviceStep step, int pad), (device, step, pad))
// Releases a device (and for Device::System everything).
PLATFORM_OPERATION(void, Release, (Device device, int pad), (device, pad))

// Pad numbers are the service's own: a pad keeps its number while it is
// plugged in, and one plugged in later gets a number no plugged-in pad has.
// EnumeratePads gives one more than the highest number in use (0: none).
PLATFORM_OPERATION(int, EnumeratePads, (), ())
PLATFORM_OPERATION(PadInfo, PadDescription, (int pad), (pad))
// Whether a pad of this number is plugged in now.
PLATFORM_OPERATION(bool, PadAttached, (int pad), (pad))
// True once after a pad was plugged in or out since the last call.
PLATFORM_OPERATION(bool, TakePadsChanged, (), ())

// 256 bytes by key code, bit 7 set when pressed. False when the device
// cannot be read (lost acquisition).
PLATFORM_OPERATION(bool, ReadKeyboard, (uint8_t state[256]), (state))
// The message-driven key state of the window's thread, 256 bytes indexed by
// virtual-key code, bit 7 set when pressed.
PLATFORM_OPERATION(void, ReadVirtualKeys, (uint8_t state[256]), (state))
// Whether an input event arrived since the last reset.
PLATFORM_OPERATION(bool, KeyboardSignalled, (), ())
PLATFORM_OPERATION(void, ResetKeyboardSignal, (), ())
// Bit 7 at the code of each key that went down since the last call, also
// of those up again since: a tap between two readings of the keyboard shows
// only here. A key the keyboard repeats while held went down once.
PLATFORM_OPERATION(void, TakeKeyPresses, (uint8_t pressed[256]), (pressed))

PLATFORM_OPERATION(bool, ReadPad, (int pad, PadState* state), (pad, state))
PLATFORM_OPERATION(bool, PadSignalled, (int pad), (pad))
PLATFORM_OPERATION(void, ResetPadSignal, (int pad), (pad))

PLATFORM_OPERATION(bool, Acquire, (Device device, int pad), (device, pad))
PLATFORM_OPERATION(void, Unacquire, (Device device, int pad), (device, pad))

PLATFORM_OPERATION(bool, HasEffect, (int pad, PadEffect effect), (pad, effect))
PLATFORM_OPERATION(void, StartEffect, (int pad, PadEffect effect), (pad, effect))
PLATFORM_OPERATION(void, StopEffect, (int pad, PadEffect effect), (pad, effect))

// The mouse over the window's client area (false: no mouse to read).
PLATFORM_OPERATION(bool, ReadMouse, (MouseState* state), (state))
// The buttons that went down and the wheel's steps since the last call.
PLATFORM_OPERATION(MouseEvents, TakeMouseEvents, (), ())
