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

  // Sets a key by key code (keyboard device) and virtual key.
  void PressKey(uint8_t keyCode, bool down = true) { keys[keyCode] = down ? 0x80 : 0; }
  void PressVirtualKey(uint8_t vk, bool down = true) { virtualKeys[vk] = down ? 0x80 : 0; }

  uint8_t keys[256] = {};
  uint8_t virtualKeys[256] = {};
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
