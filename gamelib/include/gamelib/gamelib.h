/// \file gamelib.h
/// \brief GameLib: the public operations, the only face of the library a game
///   sees. Include this one header.
///
/// Every operation returns a signed 32-bit int unless stated otherwise: 0 on
/// success, -1 on failure, a handle (or -1) for creating operations. Every
/// operation takes the library-wide call lock for its whole duration, except
/// the pure ones (MakeColorFormat, MakePixelFormatRecord, ClipRect,
/// GetLastErrorText). The operations and their contracts are listed in
/// operation_list.h.
#pragma once

#include <cstdint>

/// A pixel format: bit depth, channel widths, shifts and masks, the bits that
/// belong to no channel, and the palette of 8-bit formats (blue, green, red, 0).
/// Filled by MakeColorFormat.
struct ColorFormat {
  uint8_t ColorBitDepth;
  uint16_t PixelByte;
  uint8_t RedWidth, GreenWidth, BlueWidth, AlphaWidth;
  uint8_t RedShift, GreenShift, BlueShift, AlphaShift;
  uint32_t RedMask, GreenMask, BlueMask, AlphaMask;
  uint32_t SpareMask;
  uint8_t Palette[256][4];
};

/// The 32-byte DirectDraw pixel-format record of a display mode
/// (GetScreenPixelFormat, MakePixelFormatRecord).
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

/// Left, top, right, bottom; right and bottom are exclusive (ClipRect).
struct LibRect {
  int32_t left, top, right, bottom;
};

/// An image loaded (LoadImageFile) or derived (DeriveImage), called a graph
/// inside the library: the operations say image, the handle says graph.
/// Handles are non-negative; -1 is the failure result of every creating
/// operation.
using GraphHandle = int;
/// A sound loaded by LoadSound.
using SoundHandle = int;
/// A font made by CreateFontToHandle.
using FontHandle = int;

/// SetDrawTarget: the back buffer, which PresentScreen shows.
constexpr int DRAW_TARGET_BACK = -2;
/// SetDrawTarget: the screen itself (the target after LibInit).
constexpr int DRAW_TARGET_FRONT = -4;

/// \name SetBlendMode's modes (d the target's channel, s the drawn one; p the parameter 0..255)
/// @{
constexpr int BlendNone = 0;      ///< copy
constexpr int BlendAlpha = 1;     ///< d + (s - d) x p / 256; p 255 copies, p 0 draws nothing
constexpr int BlendAdd = 2;       ///< d + s x p / 255, saturated
constexpr int BlendSubtract = 3;  ///< d - s x p / 255, saturated
constexpr int BlendMultiply = 4;  ///< s x d / 256, p unused
/// @}

/// \name PlaySoundHandle's play types
/// @{
constexpr int PlayTypeWait = 0;        ///< play once, return when the sound has ended
constexpr int PlayTypeBackground = 1;  ///< play once, return at once
constexpr int PlayTypeLoop = 3;        ///< play looping, return at once
/// @}

/// \name SetTextEncoding's encodings of the strings a program passes and gets back
/// @{
constexpr int TEXT_ENCODING_SHIFT_JIS = 0;  ///< Shift-JIS (Windows code page 932), the default
constexpr int TEXT_ENCODING_UTF8 = 1;       ///< UTF-8
/// @}

/// \name SetMessageLanguage's languages of the library's own lines
/// @{
constexpr int MESSAGE_LANGUAGE_JAPANESE = 0;  ///< Japanese, the default
constexpr int MESSAGE_LANGUAGE_ENGLISH = 1;   ///< English
/// @}

/// \name GetPadState's input type: a joypad number (1 the first, 0 none), and the
/// keyboard when InputKeyboard is added
/// @{
constexpr int InputPad1 = 0x0001;
constexpr int InputKeyboard = 0x1000;
/// @}

/// \name GetPadState's mask: four directions, then button n (or its key) as PadButton(n)
/// @{
constexpr int PadDown = 0x0001, PadLeft = 0x0002, PadRight = 0x0004, PadUp = 0x0008;
constexpr int PadButton(int n) { return 0x0010 << n; }
/// @}

// The operations themselves, one line each in operation_list.h. They are the
// only symbols the shared library exports.
#define GAMELIB_API __attribute__((visibility("default")))
#define GAMELIB_LOCKED(Ret, Name, Params, Args) GAMELIB_API Ret Name Params;
#define GAMELIB_CLOSING GAMELIB_LOCKED
#define GAMELIB_PURE GAMELIB_LOCKED
#include "gamelib/operation_list.h"
#undef GAMELIB_LOCKED
#undef GAMELIB_CLOSING
#undef GAMELIB_PURE
#undef GAMELIB_API
