// Input service: the keyboard, mouse and joypad devices the input layer reads, in
// the library's own key codes (the classic scan-code numbering: Escape 0x01,
// Z 0x2C, left arrow 0xCB ...), plus the message-driven virtual-key state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/operations.h"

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

// Mouse buttons as bits: left, right, middle, then the two side buttons.
constexpr uint32_t kMouseLeft = 0x01, kMouseRight = 0x02, kMouseMiddle = 0x04, kMouseX1 = 0x08, kMouseX2 = 0x10;

// Where the pointer is in the window's client area, in that area's own
// pixels, with the area's size then (so that a reader can tell where its
// picture lies in it); the pointer's last place while it is outside.
struct MouseState {
  int x = 0, y = 0;
  int areaWidth = 0, areaHeight = 0;
  uint32_t buttons = 0;  // held
};

struct MouseEvents {
  uint32_t presses = 0;  // buttons that went down, also those up again since
  int wheel = 0;         // steps away from the player, less those toward
};

// Each operation, with what it does, is one line of input_operations.h.
class Input {
 public:
  virtual ~Input() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/input_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
