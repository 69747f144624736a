// The per-font glyph cache: characters are rendered once into a ring of slots.
#pragma once

#include <cstdint>

#include "text/font_record.h"

namespace gamelib {

// One character: its code map key and the glyph service's code for it. A
// Shift-JIS character ({ byte } or { lead, trail }) has the key of its bytes
// read as a little-endian value and the code byte or lead x 256 + trail; a
// code point of UTF-8 text is both.
struct CharCell {
  uint32_t key;
  uint32_t code;
};

// Splits text (length bytes, -1 = to the terminator) into cells and renders
// the characters not cached yet. Returns the number of cells; cells must hold
// one per byte. A UTF-8 sequence that is not UTF-8 is the character U+FFFD,
// and no sequence reads past the length.
int PrepareTextGlyphs(FontRecord* font, const char* text, int length, CharCell* cells);
// Renders count cells into the ring; the last slot filled or null.
GlyphSlot* RasterizeGlyphs(int count, const CharCell* cells, FontRecord* font);

// The cache row of a slot.
inline uint8_t* SlotImage(const FontRecord* f, const GlyphSlot* s) {
  return f->cache + static_cast<size_t>(s->position) * f->slotHeight * f->cachePitch;
}

}  // namespace gamelib
