// Which glyph slot holds a character: the font's code map, indexed by the
// character's key, and beyond its 16 bits the wide map, made when the first
// such key (a code point past U+FFFF) is cached.
#pragma once

#include <cstdint>

#include "text/font_record.h"

namespace gamelib {

// The slot that holds key's glyph, or null when it is not cached.
GlyphSlot* CachedSlot(const FontRecord* font, uint32_t key);

// Links key to the slot (which must be free); false when the wide map cannot
// be made.
bool LinkSlot(FontRecord* font, uint32_t key, GlyphSlot* slot);

// Unlinks the slot from the key whose glyph it holds and marks it free.
void UnlinkSlot(FontRecord* font, GlyphSlot* slot);

// Frees the wide map (the font's slots must be unlinked or about to go).
void FreeWideMap(FontRecord* font);

}  // namespace gamelib
