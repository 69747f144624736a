// GameLib: the public operations, the only face of the library the game sees.
//
// Every operation returns a signed 32-bit int unless stated otherwise: 0 on
// success, -1 on failure, a handle (or -1) for creating operations. Every
// operation takes the library-wide call lock for its whole duration, except
// MakeColorFormat, MakePixelFormatRecord and ClipRect, which are pure.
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

// Start-up and shutdown.
int LibInit();
int LibEnd();

// Window and messages.
int ProcessMessage();
int ChangeWindowMode(int windowed);
int SetMainWindowTitle(const char* title);
int SetWindowIconId(int resourceId);
int SetWindowScale(double rate);
unsigned int GetTickCountMs(int ignored);

// Log.
int SetAppLogEnabled(int enabled);

// Files.
int SetArchiveEnabled(int enabled);
int SetArchiveExtension(const char* extension);

// Input.
int IsKeyPressed(int keyCode);
int GetPadState(int inputType);

// Display.
int SetVSyncWait(int flag);
int GetScreenSize(int* width, int* height);
const PixelFormatRecord* GetScreenPixelFormat();
int PresentScreen();
int SetScreenMode(int width, int height, int colorBits, int refreshRate);

// Colours.
unsigned int MakeColor(int r, int g, int b);
int MakeColorFormat(ColorFormat* out, int bits, unsigned int redMask, unsigned int greenMask,
                    unsigned int blueMask, unsigned int alphaMask);
int MakePixelFormatRecord(PixelFormatRecord* out, int bits, unsigned int redMask,
                          unsigned int greenMask, unsigned int blueMask, unsigned int alphaMask);
int ClipRect(LibRect* r, const LibRect* bounds);

// Graphs and drawing.
GraphHandle LoadImageFile(const char* path);
int ClearDrawTarget();
int DrawImage(int x, int y, GraphHandle graph, int transparent);
int DrawImageRotated(int x, int y, int centerX, int centerY, double scale, double angle,
                     GraphHandle graph, int transparent, int turn);
int DrawImageRect(int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph,
                  int transparent, int turn);
int DrawImageRectScaled(int x1, int y1, int x2, int y2, int srcX, int srcY, int width,
                        int height, GraphHandle graph, int transparent);
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int color, int fill);
int SetBlendMode(int mode, int parameter);
int SetBrightness(int r, int g, int b);
int SetDrawTarget(int target);
int SetTransparentColor(int r, int g, int b);
GraphHandle DeriveImage(int srcX, int srcY, int width, int height, GraphHandle source);

// Text.
FontHandle CreateFontToHandle(const char* faceName, int size, int thickness, int fontType,
                              int charSet, int edgeSize, int italic, int slot, int checkNumber);
int DrawTextWithFont(int x, int y, const char* text, unsigned int color, FontHandle font,
                     unsigned int edgeColor, int vertical);

// Sound.
SoundHandle LoadSound(const char* path, int bufferCount);
int PlaySoundHandle(SoundHandle sound, int playType, int fromTop);
int StopSoundHandle(SoundHandle sound);
int IsSoundPlaying(SoundHandle sound);
int SetSoundVolume(int volume, SoundHandle sound);
