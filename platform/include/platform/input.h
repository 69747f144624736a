// Input service: the keyboard and joypad devices the input layer reads, in
// the library's own key codes (the classic scan-code numbering: Escape 0x01,
// Z 0x2C, left arrow 0xCB ...), plus the message-driven virtual-key state.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The steps of bringing a device up; a fake may be told to fail any of them.
enum class DeviceStep {
  CreateObject,      // the input system itself
  InitObject,
  Create,            // the device
  DataFormat,
  CooperativeLevel,
  BufferSize,        // keyboard only
  Notification,      // event registration
  Acquire,
  RangeX, RangeY, RangeZ, RangeRz,
  DeadZoneX, DeadZoneY, DeadZoneZ, DeadZoneRz,
  Effects,           // force feedback (pads)
};

enum class Device { System, Keyboard, Mouse, Pad };

// One joypad's state: axes scaled to -1000..1000 with the dead zone applied,
// point-of-view in hundredths of a degree (-1 centred), button bytes with bit 7
// set when pressed.
struct PadState {
  int32_t x = 0, y = 0, z = 0;
  int32_t rx = 0, ry = 0, rz = 0;
  int32_t slider[2] = {};
  int32_t pov[4] = {-1, -1, -1, -1};
  uint8_t buttons[32] = {};
};

struct PadInfo {
  std::string instanceName;
  std::string productName;
};

enum class PadEffect { Constant, Periodic };

class Input {
 public:
  virtual ~Input() = default;

  // Runs one set-up step; pad is the enumeration index for Device::Pad.
  virtual bool Setup(Device device, DeviceStep step, int pad) = 0;
  // Releases a device (and for Device::System everything).
  virtual void Release(Device device, int pad) = 0;

  // Pad numbers are the service's own: a pad keeps its number while it is
  // plugged in, and one plugged in later gets a number no plugged-in pad has.
  // EnumeratePads gives one more than the highest number in use (0: none).
  virtual int EnumeratePads() = 0;
  virtual PadInfo PadDescription(int pad) = 0;
  // Whether a pad of this number is plugged in now.
  virtual bool PadAttached(int pad) = 0;
  // True once after a pad was plugged in or out since the last call.
  virtual bool TakePadsChanged() = 0;

  // 256 bytes by key code, bit 7 set when pressed. False when the device
  // cannot be read (lost acquisition).
  virtual bool ReadKeyboard(uint8_t state[256]) = 0;
  // The message-driven key state of the window's thread, 256 bytes indexed by
  // virtual-key code, bit 7 set when pressed.
  virtual void ReadVirtualKeys(uint8_t state[256]) = 0;
  // Whether an input event arrived since the last reset.
  virtual bool KeyboardSignalled() = 0;
  virtual void ResetKeyboardSignal() = 0;

  virtual bool ReadPad(int pad, PadState* state) = 0;
  virtual bool PadSignalled(int pad) = 0;
  virtual void ResetPadSignal(int pad) = 0;

  virtual bool Acquire(Device device, int pad) = 0;
  virtual void Unacquire(Device device, int pad) = 0;

  virtual bool HasEffect(int pad, PadEffect effect) = 0;
  virtual void StartEffect(int pad, PadEffect effect) = 0;
  virtual void StopEffect(int pad, PadEffect effect) = 0;
};

}  // namespace platform
