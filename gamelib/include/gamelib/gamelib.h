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

/// \name The play types of PlaySoundHandle and PlayMusic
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

/// \name GetPadState's mask by name (the same bits as PadDown ... PadButton(n)):
/// the four directions, then buttons 0-23; from the keyboard buttons 0-9 are
/// Z, X, C, A, S, D, Q, W, Escape and Space
/// @{
constexpr int PAD_DOWN = 0x0001, PAD_LEFT = 0x0002, PAD_RIGHT = 0x0004, PAD_UP = 0x0008;
constexpr int PAD_BUTTON_0 = 0x10 << 0, PAD_BUTTON_1 = 0x10 << 1, PAD_BUTTON_2 = 0x10 << 2;
constexpr int PAD_BUTTON_3 = 0x10 << 3, PAD_BUTTON_4 = 0x10 << 4, PAD_BUTTON_5 = 0x10 << 5;
constexpr int PAD_BUTTON_6 = 0x10 << 6, PAD_BUTTON_7 = 0x10 << 7, PAD_BUTTON_8 = 0x10 << 8;
constexpr int PAD_BUTTON_9 = 0x10 << 9, PAD_BUTTON_10 = 0x10 << 10, PAD_BUTTON_11 = 0x10 << 11;
constexpr int PAD_BUTTON_12 = 0x10 << 12, PAD_BUTTON_13 = 0x10 << 13, PAD_BUTTON_14 = 0x10 << 14;
constexpr int PAD_BUTTON_15 = 0x10 << 15, PAD_BUTTON_16 = 0x10 << 16, PAD_BUTTON_17 = 0x10 << 17;
constexpr int PAD_BUTTON_18 = 0x10 << 18, PAD_BUTTON_19 = 0x10 << 19, PAD_BUTTON_20 = 0x10 << 20;
constexpr int PAD_BUTTON_21 = 0x10 << 21, PAD_BUTTON_22 = 0x10 << 22, PAD_BUTTON_23 = 0x10 << 23;
/// @}

/// \name Key codes (IsKeyPressed, WasKeyPressed, WasKeyReleased), one for each
/// key of the keyboard the library reads, named by where the key sits on a US
/// keyboard; KEY_AT, KEY_COLON and KEY_INTERNATIONAL1-5 are keys of the
/// Japanese layout
/// @{
constexpr int KEY_A = 0x1E, KEY_B = 0x30, KEY_C = 0x2E, KEY_D = 0x20, KEY_E = 0x12, KEY_F = 0x21;
constexpr int KEY_G = 0x22, KEY_H = 0x23, KEY_I = 0x17, KEY_J = 0x24, KEY_K = 0x25, KEY_L = 0x26;
constexpr int KEY_M = 0x32, KEY_N = 0x31, KEY_O = 0x18, KEY_P = 0x19, KEY_Q = 0x10, KEY_R = 0x13;
constexpr int KEY_S = 0x1F, KEY_T = 0x14, KEY_U = 0x16, KEY_V = 0x2F, KEY_W = 0x11, KEY_X = 0x2D;
constexpr int KEY_Y = 0x15, KEY_Z = 0x2C, KEY_1 = 0x02, KEY_2 = 0x03, KEY_3 = 0x04, KEY_4 = 0x05;
constexpr int KEY_5 = 0x06, KEY_6 = 0x07, KEY_7 = 0x08, KEY_8 = 0x09, KEY_9 = 0x0A, KEY_0 = 0x0B;
constexpr int KEY_LEFT = 0xCB, KEY_UP = 0xC8, KEY_RIGHT = 0xCD, KEY_DOWN = 0xD0;
constexpr int KEY_SEMICOLON = 0x27, KEY_APOSTROPHE = 0x28, KEY_GRAVE = 0x29;
constexpr int KEY_LEFTBRACKET = 0x1A, KEY_RIGHTBRACKET = 0x1B, KEY_BACKSLASH = 0x2B;
constexpr int KEY_COMMA = 0x33, KEY_MINUS = 0x0C, KEY_PERIOD = 0x34, KEY_SLASH = 0x35;
constexpr int KEY_EQUALS = 0x0D, KEY_NONUSBACKSLASH = 0x56, KEY_INTERNATIONAL1 = 0x73;
constexpr int KEY_INTERNATIONAL2 = 0x70, KEY_INTERNATIONAL3 = 0x7D, KEY_INTERNATIONAL4 = 0x79;
constexpr int KEY_INTERNATIONAL5 = 0x7B, KEY_DELETE = 0xD3, KEY_ESCAPE = 0x01, KEY_SPACE = 0x39;
constexpr int KEY_BACKSPACE = 0x0E, KEY_TAB = 0x0F, KEY_RETURN = 0x1C, KEY_KP_0 = 0x52;
constexpr int KEY_KP_1 = 0x4F, KEY_KP_2 = 0x50, KEY_KP_3 = 0x51, KEY_KP_4 = 0x4B, KEY_KP_5 = 0x4C;
constexpr int KEY_KP_6 = 0x4D, KEY_KP_7 = 0x47, KEY_KP_8 = 0x48, KEY_KP_9 = 0x49;
constexpr int KEY_KP_MULTIPLY = 0x37, KEY_KP_PLUS = 0x4E, KEY_KP_MINUS = 0x4A;
constexpr int KEY_KP_PERIOD = 0x53, KEY_KP_DIVIDE = 0xB5, KEY_KP_ENTER = 0x9C;
constexpr int KEY_KP_EQUALS = 0x8D, KEY_LSHIFT = 0x2A, KEY_RSHIFT = 0x36, KEY_LCTRL = 0x1D;
constexpr int KEY_RCTRL = 0x9D, KEY_LALT = 0x38, KEY_RALT = 0xB8, KEY_LGUI = 0xDB, KEY_RGUI = 0xDC;
constexpr int KEY_APPLICATION = 0xDD, KEY_CAPSLOCK = 0x3A, KEY_SCROLLLOCK = 0x46;
constexpr int KEY_NUMLOCKCLEAR = 0x45, KEY_PAUSE = 0xC5, KEY_PRINTSCREEN = 0xB7, KEY_PAGEUP = 0xC9;
constexpr int KEY_PAGEDOWN = 0xD1, KEY_END = 0xCF, KEY_HOME = 0xC7, KEY_INSERT = 0xD2;
constexpr int KEY_F1 = 0x3B, KEY_F2 = 0x3C, KEY_F3 = 0x3D, KEY_F4 = 0x3E, KEY_F5 = 0x3F;
constexpr int KEY_F6 = 0x40, KEY_F7 = 0x41, KEY_F8 = 0x42, KEY_F9 = 0x43, KEY_F10 = 0x44;
constexpr int KEY_F11 = 0x57, KEY_F12 = 0x58, KEY_F13 = 0x64, KEY_F14 = 0x65, KEY_F15 = 0x66;
constexpr int KEY_MUTE = 0xA0, KEY_VOLUMEDOWN = 0xAE, KEY_VOLUMEUP = 0xB0;
constexpr int KEY_AT = 0x91, KEY_COLON = 0x92;
constexpr int KEY_ENTER = KEY_RETURN, KEY_NUMLOCK = KEY_NUMLOCKCLEAR;
/// @}

/// \name The mouse's buttons (GetMouseButtons, GetMousePressed, GetMouseReleased)
/// @{
constexpr int MOUSE_BUTTON_LEFT = 0x01, MOUSE_BUTTON_RIGHT = 0x02, MOUSE_BUTTON_MIDDLE = 0x04;
constexpr int MOUSE_BUTTON_X1 = 0x08, MOUSE_BUTTON_X2 = 0x10;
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
