// The test input service: key states and pads a test sets per refresh, steps
// that can be told to fail, and a count of device reads.
#pragma once

#include <cstring>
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

  bool Setup(Device device, DeviceStep step, int pad) override {
    setups.push_back({device, step});
    return failing.count({device, step}) == 0;
  }
  void Release(Device device, int) override { released.push_back(device); }
  int EnumeratePads() override { return static_cast<int>(pads.size()); }
  PadInfo PadDescription(int pad) override { return pads[pad].info; }
  bool PadAttached(int pad) override { return pad >= 0 && pad < static_cast<int>(pads.size()) && pads[pad].attached; }
  bool TakePadsChanged() override { return std::exchange(padsChanged, false); }

  bool ReadKeyboard(uint8_t state[256]) override {
    keyboardReads++;
    if (keyboardReadFails) return false;
    std::memcpy(state, keys, 256);
    return true;
  }
  void ReadVirtualKeys(uint8_t state[256]) override { std::memcpy(state, virtualKeys, 256); }
  bool KeyboardSignalled() override { return keyboardSignalled; }
  void ResetKeyboardSignal() override { keyboardSignalled = false; }

  bool ReadPad(int pad, PadState* state) override {
    padReads++;
    if (pads[pad].readFails || !pads[pad].attached) return false;
    *state = pads[pad].state;
    return true;
  }
  bool PadSignalled(int pad) override { return pads[pad].signalled; }
  void ResetPadSignal(int pad) override { pads[pad].signalled = false; }

  bool Acquire(Device, int) override {
    acquires++;
    return !acquireFails;
  }
  void Unacquire(Device, int) override { unacquires++; }

  bool HasEffect(int pad, PadEffect) override { return pads[pad].hasEffects; }
  void StartEffect(int pad, PadEffect effect) override { effectLog.push_back({pad, effect == PadEffect::Constant ? 'C' : 'P'}); }
  void StopEffect(int pad, PadEffect effect) override { effectLog.push_back({pad, effect == PadEffect::Constant ? 'c' : 'p'}); }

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
