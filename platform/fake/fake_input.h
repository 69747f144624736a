// The test input service: key states and pads a test sets per refresh, steps
// that can be told to fail, and a count of device reads.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace platform {

class FakeInput : public Input {
 public:
  struct Pad {
    PadInfo info{"Test Pad", "Test Pad Product"};
    PadState state;
    bool hasEffects = false;
    bool readFails = false;
    bool signalled = false;
    bool attached = true;  // a test unplugs it by clearing this (and padsChanged)
  };

#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/input_operations.h"
#undef PLATFORM_OPERATION

  // Sets a key by key code (keyboard device) and virtual key; a key going
  // down is also a press (TakeKeyPresses).
  void PressKey(uint8_t keyCode, bool down = true) {
    if (down && !keys[keyCode]) keyPresses[keyCode] = 0x80;
    keys[keyCode] = down ? 0x80 : 0;
  }
  // A key that went down and up again between two readings.
  void TapKey(uint8_t keyCode) { keyPresses[keyCode] = 0x80; }
  // A mouse button held or let go; going down is also a press.
  void PressMouse(uint32_t button, bool down = true) {
    if (down && !(mouse.buttons & button)) mouseEvents.presses |= button;
    mouse.buttons = down ? mouse.buttons | button : mouse.buttons & ~button;
  }
  void PressVirtualKey(uint8_t vk, bool down = true) { virtualKeys[vk] = down ? 0x80 : 0; }

  uint8_t keys[256] = {};
  uint8_t virtualKeys[256] = {};
  uint8_t keyPresses[256] = {};
  MouseState mouse;
  MouseEvents mouseEvents;
  bool mouseReadFails = false;
  bool keyboardSignalled = false;
  bool padsChanged = false;
  bool keyboardReadFails = false;
  bool acquireFails = false;
  std::vector<Pad> pads;
  std::set<std::pair<Device, DeviceStep>> failing;
  std::vector<std::pair<Device, DeviceStep>> setups;
  std::vector<Device> released;
  std::vector<std::pair<int, char>> effectLog;
  int keyboardReads = 0;
  int padReads = 0;
  int acquires = 0;
  int unacquires = 0;
};

}  // namespace platform
