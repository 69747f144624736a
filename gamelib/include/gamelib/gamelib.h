// GameLib: the public operations, the only face of the library the game sees.
//
// Every operation returns a signed 32-bit int unless stated otherwise: 0 on
// success, -1 on failure, a handle (or -1) for creating operations. Every
// operation takes the library-wide call lock for its whole duration, except
// the pure ones (MakeColorFormat, MakePixelFormatRecord, ClipRect).
#pragma once

#include <cstdint>

// A pixel format: bit depth, channel widths, shifts and masks, the bits that
// belong to no channel, and the palette of 8-bit formats (blue, green, red, 0).
struct ColorFormat {
  uint8_t ColorBitDepth;
  uint16_t PixelByte;
  uint8_t RedWidth, GreenWidth, BlueWidth, AlphaWidth;
  uint8_t RedShift, GreenShift, BlueShift, AlphaShift;
  uint32_t RedMask, GreenMask, BlueMask, AlphaMask;
  uint32_t SpareMask;
  uint8_t Palette[256][4];
};

// The 32-byte DirectDraw pixel-format record of a display mode.
struct PixelFormatRecord {
  uint32_t Size;
  uint32_t Flags;
  uint32_t FourCC;
  uint32_t RGBBitCount;
  uint32_t RedMask;
  uint32_t GreenMask;
  uint32_t BlueMask;
  uint32_t AlphaMask;
};
static_assert(sizeof(PixelFormatRecord) == 32);

// Left, top, right, bottom; right and bottom are exclusive.
struct LibRect {
  int32_t left, top, right, bottom;
};

using GraphHandle = int;
using SoundHandle = int;
using FontHandle = int;

// Draw targets besides graph handles.
constexpr int DRAW_TARGET_BACK = -2;
constexpr int DRAW_TARGET_FRONT = -4;

// The operations themselves, one line each in operation_list.h.
#define GAMELIB_LOCKED(Ret, Name, Params, Args) Ret Name Params;
#define GAMELIB_CLOSING GAMELIB_LOCKED
#define GAMELIB_PURE GAMELIB_LOCKED
#include "gamelib/operation_list.h"
#undef GAMELIB_LOCKED
#undef GAMELIB_CLOSING
#undef GAMELIB_PURE
