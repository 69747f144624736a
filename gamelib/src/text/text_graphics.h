// What the text layer needs from the graphics layer: whether it runs, the
// screen's format, the draw state, and surfaces to write glyph pixels into.
// The graphics layer provides the real one; tests may install their own.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "platform/install.h"

namespace gamelib {

// A locked rectangle of pixels: pixels points at (left, top) of the rectangle
// locked, pitch in bytes.
struct TextSurface {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // the rectangle, in target coordinates
  ColorFormat format{};
};

struct TextDrawState {
  int brightR = 255, brightG = 255, brightB = 255;
  int blendMode = BlendNone;
  int blendParam = 255;
  LibRect drawArea{0, 0, 0, 0};
};

class TextGraphics {
 public:
  virtual ~TextGraphics() = default;
  virtual bool Running() = 0;
  virtual int ScreenBits() = 0;  // 0 while unknown
  virtual void ScreenSize(int* width, int* height) = 0;
  virtual ColorFormat ScreenFormat() = 0;
  virtual TextDrawState DrawState() = 0;
  // The FontScreen: a surface graph of the given size; -1 on failure.
  virtual int CreateFontScreen(int width, int height, int bits, bool alpha) = 0;
  virtual void DeleteGraph(int graph) = 0;
  // Locks the current draw target (graph < 0) or a graph over rect.
  virtual bool Lock(int graph, const LibRect& rect, TextSurface* surface) = 0;
  virtual void Unlock(int graph) = 0;
  // The graph's colour key value; sets a new one.
  virtual uint32_t ColorKey(int graph) = 0;
  virtual void SetColorKey(int graph, uint32_t key) = 0;
  // Draws the graph with its colour key at x, y with the current blend mode,
  // the draw area narrowed to area and the brightness at full for this draw.
  virtual int DrawKeyed(int graph, int x, int y, const LibRect& area) = 0;
};

// The graph layer's own link, in force unless a test installed one of its own
// (platform::Install<TextGraphics>).
TextGraphics& GraphTextLink();
inline TextGraphics& TextGfx() { return platform::InstalledOr<TextGraphics>(GraphTextLink()); }

}  // namespace gamelib
