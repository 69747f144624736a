// Colour formats and colour values.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"

namespace gamelib {

// A ColorFormat from a bit depth and four channel masks.
ColorFormat BuildColorFormat(int bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                             uint32_t alphaMask);

}  // namespace gamelib
