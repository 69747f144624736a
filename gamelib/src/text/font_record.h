// Font handles: the 40-slot table, each font's glyph cache and code map.
#pragma once

#include <cstdint>

#include "core/slot_table.h"
#include "platform/glyphs.h"

namespace gamelib {

constexpr int kFontSlots = 40;
constexpr int kFontTypeEdge = 1;
constexpr int kFontTypeSmooth = 2;

struct GlyphCodeMapEntry;

struct GlyphSlot {
  int inUse;
  int16_t xOffset;   // glyph origin x
  int16_t yOffset;   // ascent minus glyph origin y
  int16_t advance;
  int position;      // fixed place in the cache image
  int16_t width, height;
  GlyphCodeMapEntry* backLink;
};

struct GlyphCodeMapEntry {
  int cached;
  GlyphSlot* slot;
};

constexpr int kMaxGlyphSlots = 2024;
constexpr uint32_t kCodeMapSize = 65536;

// The code map of keys beyond the 16 bits of the code map (code points past
// U+FFFF): the entry of a key lives at the index of the slot that holds its
// glyph, and the slots of keys with the same low byte form a chain.
struct WideCodeMap {
  GlyphCodeMapEntry entries[kMaxGlyphSlots];
  uint32_t keys[kMaxGlyphSlots];
  int16_t next[kMaxGlyphSlots];  // -1 ends a chain
  int16_t heads[256];
};

struct FontRecord {
  int check;
  int* deletedNotice;
  GlyphSlot slots[kMaxGlyphSlots];
  GlyphCodeMapEntry codeMap[kCodeMapSize];
  WideCodeMap* wideMap;  // made at the first key beyond the code map (GL_ALLOC)
  // Characters are code points of UTF-8 text (else Shift-JIS characters):
  // the program's choice when the font was made.
  bool unicode;
  int nextSlot;
  int slotCount;
  uint8_t* cache;
  int cacheBits;    // 1 or 8
  int cachePitch;   // bytes per row
  int slotHeight;   // rows per slot: at least the cell width and the cell height
  char faceName[256];
  int thickness;
  int size;
  int italic;
  int fontType;
  int charSetIndex;
  int edgeSize;
  int spacing;
  int cellWidth;
  int cellHeight;
  int ascent;
  platform::FontId glyphFont;
  int fontScreen;
};

// The slot's record, or null when the handle fails the handle checks.
FontRecord* FontFromHandle(int handle);
// The record in a slot (null when free).
FontRecord* FontInSlot(int slot);

// The text area's state in one record: the font table, the library's default
// font and the host's text code page.
struct TextState {
  SlotTable<FontRecord, kFontSlots, HandleKind::Font> fonts;
  int defaultFont = -1;
  int oemCodePage = 932;
};

TextState& Text();
// Deletes every font (the text graphics that drew them still installed) and
// puts the record back as a fresh process has it.
void ResetText();

int DeleteFontHandle(int handle);
// The font system's start-up and shutdown, run by the graph manager's.
int InitFontSystem();
void TermFontSystem();
// Registers an int set to 1 when the font is deleted (cleared now).
int SetFontDeletedNotice(int handle, int* notice);
int DefaultFontHandle();

// Whether byte starts a two-byte character for a character-set index.
bool IsLeadByte(uint8_t byte, int charSetIndex);
// The OEM code page of the host's text (932 here; 949 selects Hangul).
int OemCodePage();
void SetOemCodePageForTest(int codePage);

}  // namespace gamelib
