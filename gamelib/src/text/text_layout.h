// Measuring and drawing a string with a font.
#pragma once

#include "text/font_record.h"
#include "text/glyph_cache.h"
#include "text/text_graphics.h"

namespace gamelib {

struct TextLayoutRequest {
  FontRecord* font = nullptr;
  int x = 0, y = 0;
  const char* text = nullptr;
  uint32_t color = 0, edgeColor = 0;  // already carrying the brightness
  bool vertical = false;
  TextSurface* target = nullptr;      // null: measure only
  LibRect clip{0, 0, 0, 0};
};

struct TextExtent {
  int width = 0, height = 0;
};

// A string split into characters, the glyphs not cached yet rendered: done
// once a draw, for measuring and for drawing.
struct PreparedText {
  const CharCell* cells = nullptr;
  int count = 0;
};
// The cells live until the next call.
PreparedText PrepareText(FontRecord* font, const char* text);

// Lays out the prepared text of request.text: returns the final pen
// position, or -1 when a glyph could not be rendered.
int LayoutText(const TextLayoutRequest& request, const PreparedText& text, TextExtent* extent);
// Prepares request.text and lays it out.
int LayoutText(const TextLayoutRequest& request, TextExtent* extent);

// A colour value with each channel scaled by a brightness (0..255).
uint32_t ApplyBrightness(uint32_t color, const ColorFormat& format, int r, int g, int b);

}  // namespace gamelib
