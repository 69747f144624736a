// The input layer's state: the keyboard buffer, the joypad records and the
// frames' input.
#pragma once

#include <cstdint>

#include "input/frame_input.h"
#include "platform/input.h"

namespace gamelib {

struct PadRecord {
  platform::PadState state;
  uint32_t lastRead = 0;
  bool readOnce = false;
  int vibrationOn = 0;
  int power = 10000;
  int durationLimit = -1;  // ms, negative = unlimited
  int elapsed = 0;
  uint32_t lastVibrationUpdate = 0;
  bool effectStarted[2] = {false, false};  // constant, periodic
};

struct InputState {
  bool objectExists = false;
  bool keyboardExists = false;
  bool mouseExists = false;
  uint8_t keyState[256] = {};
  uint32_t keyRefreshTime = 0;
  bool keyRefreshedOnce = false;
  PadRecord pads[8];
  int padCount = 0;
  int padDevice[8] = {};  // the service's pad number of each record; -1 unplugged
  FrameInput frames;
};

InputState& Input();
// Puts the input state back as a fresh process has it. It forgets the devices,
// it does not release them: only after TermInput.
void ResetInput();
// Takes in pads plugged in and lets go of pads unplugged since the last look.
void FollowPadChanges();

}  // namespace gamelib
