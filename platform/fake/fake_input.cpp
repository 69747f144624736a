/*
 * Answers the library's input calls from the public fields a test fills. Each read copies out the
 * scripted keyboard, mouse or pad state, and set-up steps and effects are logged in call order.
 * The Take methods hand back what gathered since the last call and clear it, so a press is seen
 * once.
 */
#include "fake_input.h"

#include <cstring>
#include <utility>

namespace platform {

bool FakeInput::Setup(Device device, DeviceStep step, int pad) {
  setups.push_back({device, step});
  // The step is logged even when it fails, so a test sees how far set-up got.
  return failing.count({device, step}) == 0;
}

void FakeInput::Release(Device device, int) { released.push_back(device); }

int FakeInput::EnumeratePads() { return static_cast<int>(pads.size()); }

PadInfo FakeInput::PadDescription(int pad) { return pads[pad].info; }

// Unlike the other pad calls, this one checks the index, so an out-of-range pad reads as
// unplugged.
bool FakeInput::PadAttached(int pad) { return pad >= 0 && pad < static_cast<int>(pads.size()) && pads[pad].attached; }

bool FakeInput::TakePadsChanged() { return std::exchange(padsChanged, false); }

bool FakeInput::ReadKeyboard(uint8_t state[256]) {
  keyboardReads++;
  if (keyboardReadFails) return false;
  std::memcpy(state, keys, 256);
  return true;
}

void FakeInput::ReadVirtualKeys(uint8_t state[256]) { std::memcpy(state, virtualKeys, 256); }

bool FakeInput::KeyboardSignalled() { return keyboardSignalled; }

void FakeInput::ResetKeyboardSignal() { keyboardSignalled = false; }

void FakeInput::TakeKeyPresses(uint8_t pressed[256]) {
  std::memcpy(pressed, keyPresses, 256);
  std::memset(keyPresses, 0, 256);
}

bool FakeInput::ReadMouse(MouseState* state) {
  if (mouseReadFails) return false;
  *state = mouse;
  return true;
}

MouseEvents FakeInput::TakeMouseEvents() { return std::exchange(mouseEvents, MouseEvents{}); }

bool FakeInput::ReadPad(int pad, PadState* state) {
  padReads++;
  // An unplugged pad fails the read and leaves state untouched.
  if (pads[pad].readFails || !pads[pad].attached) return false;
  *state = pads[pad].state;
  return true;
}

bool FakeInput::PadSignalled(int pad) { return pads[pad].signalled; }

void FakeInput::ResetPadSignal(int pad) { pads[pad].signalled = false; }

bool FakeInput::Acquire(Device, int) {
  acquires++;
  return !acquireFails;
}

void FakeInput::Unacquire(Device, int) { unacquires++; }

bool FakeInput::HasEffect(int pad, PadEffect) { return pads[pad].hasEffects; }

void FakeInput::StartEffect(int pad, PadEffect effect) {
  // Upper case marks a start and lower case a stop; C is the constant effect, P any other.
  effectLog.push_back({pad, effect == PadEffect::Constant ? 'C' : 'P'});
}

void FakeInput::StopEffect(int pad, PadEffect effect) {
  effectLog.push_back({pad, effect == PadEffect::Constant ? 'c' : 'p'});
}

}  // namespace platform
