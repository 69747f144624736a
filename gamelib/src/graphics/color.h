// Colour formats and colour values.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"

namespace gamelib {

// A ColorFormat from a bit depth and four channel masks.
ColorFormat BuildColorFormat(int bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                             uint32_t alphaMask);

// The value of (r, g, b, a) in a format of more than 8 bits: each channel keeps
// its top bits, the spare bits are set; alpha only when the format has one.
// Only the low byte of each argument counts.
uint32_t ColorForFormat(const ColorFormat& format, int r, int g, int b, int a);

// The palette index of an 8-bit format nearest to (r, g, b); the first of
// equally near entries wins.
int NearestPaletteIndex(const ColorFormat& format, int r, int g, int b);

// Takes a value apart into 0..255 channels (the channel scaled by 255 over its
// maximum). For an 8-bit format the value is a palette index; -1 outside 0..255.
int SplitColor(const ColorFormat& format, uint32_t value, int* r, int* g, int* b);

// Moves a value from one format to another: narrowing keeps the top bits,
// widening shifts left; a destination alpha the source lacks becomes full;
// the destination's spare bits are set.
uint32_t ConvertColor(uint32_t value, const ColorFormat& from, const ColorFormat& to);

// The format kind of a screen: 0 5:6:5, 1 5:5:5, 2 8:8:8, 3 anything else.
int FormatKind(const ColorFormat& format);

}  // namespace gamelib
