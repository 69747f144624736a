// The bits of GetPadState's mask.
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace gamelib {

int PadBits(const platform::PadState& state);
// From a keyboard state by key code (bit 7 set when pressed).
int KeyboardBits(const uint8_t keys[256]);

}  // namespace gamelib
