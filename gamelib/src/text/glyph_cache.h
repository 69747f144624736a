// The per-font glyph cache: characters are rendered once into a ring of slots.
#pragma once

#include <cstdint>

#include "text/font_record.h"

namespace gamelib {

// One character: { byte, 0, 0 } or { lead, trail, 0 }.
struct CharCell {
  uint8_t bytes[3];
};

constexpr unsigned kFullWidthSpace = 0x8140;

inline unsigned CellKey(const CharCell& c) { return c.bytes[0] | (c.bytes[1] << 8); }
inline unsigned CellCode(const CharCell& c) { return c.bytes[1] ? (c.bytes[0] << 8) | c.bytes[1] : c.bytes[0]; }

// Splits text (length bytes, -1 = to the terminator) into cells and renders
// the characters not cached yet. Returns the number of cells; cells must hold
// one per byte.
int PrepareTextGlyphs(FontRecord* font, const char* text, int length, CharCell* cells);
// Renders count cells into the ring; the last slot filled or null.
GlyphSlot* RasterizeGlyphs(int count, const CharCell* cells, FontRecord* font);

// The cache row of a slot.
inline uint8_t* SlotImage(const FontRecord* f, const GlyphSlot* s) {
  return f->cache + static_cast<size_t>(s->position) * f->slotHeight * f->cachePitch;
}

}  // namespace gamelib
