// Creating and deleting font handles, and the library's own default font.
#include <cstdint>
#include <cstring>

#include "core/alloc.h"
#include "core/slot_table.h"
#include "core/log.h"
#include "core/text_choice.h"
#include "core/utf8.h"
#include "platform/services.h"
#include "text/code_map.h"
#include "text/font_record.h"
#include "font_text.h"
#include "text/text_graphics.h"
#include "workers.h"

namespace gamelib {
namespace {

// The font table, the default font handle and the code page, shared by every function here.
constinit TextState g_text;

// A font request as CreateFont receives it, after DoCreateFontToHandle or InitFontSystem has
// filled in the defaults.
struct FontSettings {
  char face[256];
  int size, thickness, type, charSet, edge, italic;
};

// Index 0 picks the default character set, 2 picks Hangul, and every other value picks Shift-JIS.
int GdiCharSet(int index) {
  switch (index) {
    case 0: return platform::kCharSetDefault;
    case 2: return platform::kCharSetHangul;
    default: return platform::kCharSetShiftJis;
  }
}

// Tries the character sets in the order a named or unnamed face allows; a
// font of code points has the one character set of them.
platform::FontId MakeGlyphFont(const FontSettings& s, bool unicode) {
  platform::FontRequest request;
  request.face = unicode ? ValidUtf8(s.face) : s.face;
  request.height = s.size;
  // GDI weights run from 0 to 1000.
  request.weight = s.thickness < 0 ? 0 : s.thickness > 10 ? 1000 : s.thickness * 100;
  request.italic = s.italic != 0;
  if (unicode) {
    request.charSet = platform::kCharSetUnicode;
    const platform::FontId id = platform::GlyphsService().CreateFont(request);
    if (id < 0) LogText(s.face[0] ? font_text::kNamedFontFailed : font_text::kFontFailed);
    return id;
  }
  if (s.face[0]) {
    // A named face tries its own character set, then the default, then Shift-JIS, and logs only
    // after all three fail.
    for (int charSet : {GdiCharSet(s.charSet), platform::kCharSetDefault, platform::kCharSetShiftJis}) {
      request.charSet = charSet;
      const platform::FontId id = platform::GlyphsService().CreateFont(request);
      if (id >= 0) return id;
    }
    LogFailure(font_text::kNamedFontFailed);
    return -1;
  }
  // An unnamed face retries once in the default set, upright, before the failure is logged.
  request.charSet = GdiCharSet(s.charSet);
  platform::FontId id = platform::GlyphsService().CreateFont(request);
  if (id >= 0) return id;
  request.charSet = platform::kCharSetDefault;
  request.italic = false;
  id = platform::GlyphsService().CreateFont(request);
  if (id < 0) LogFailure(font_text::kFontFailed);
  return id;
}

// Cells beyond this side get no cache: twenty slots of one would take more
// memory than a screen full of text ever needs.
constexpr int kMaxCellSide = 1024;

// Out-of-range sides (a huge size or edge, metrics gone wrong) come out as 0
// or kMaxCellSide + 1, which MakeCache refuses.
int CellSide(int64_t side) { return side < 0 ? 0 : side > kMaxCellSide ? kMaxCellSide + 1 : static_cast<int>(side); }

void DeriveCellSize(FontRecord* f, const platform::FontMetrics& m) {
  const int64_t edge = (f->fontType & kFontTypeEdge) ? f->edgeSize : 0;
  // Widths round up to a multiple of 8 and heights to an even number, with the edge counted on
  // both sides. A max width of 15 with edge 1 gives (15 + 2 + 7) / 8 * 8 = 24; a height of 17
  // gives (17 + 2 + 1) / 2 * 2 = 20.
  f->cellWidth = CellSide((m.maxCharWidth + 2 * edge + 7) / 8 * 8);
  f->cellHeight = CellSide((m.height + 2 * edge + 1) / 2 * 2);
  f->ascent = m.ascent;
  // A slot holds one glyph: never shorter than the cell height.
  f->slotHeight = f->cellWidth > f->cellHeight ? f->cellWidth : f->cellHeight;
}

bool MakeCache(FontRecord* f) {
  if (f->cellWidth <= 0 || f->slotHeight <= 0 || f->cellWidth > kMaxCellSide || f->slotHeight > kMaxCellSide) {
    return false;
  }
  // The slot count shrinks with the square of the cell width. Width 16 gives 327680 / 256 = 1280
  // slots and width 128 gives 20. Width 8 gives 5120, which is capped at kMaxGlyphSlots.
  int count = 0x50000 / (f->cellWidth * f->cellWidth);
  if (count < 20) count = 20;
  if (count > kMaxGlyphSlots) count = kMaxGlyphSlots;
  f->slotCount = count;
  f->cacheBits = f->fontType == 0 ? 1 : 8;
  // Type 0 stores one bit a pixel and the others one byte; a width of 24 gives a pitch of 3 bytes
  // or 24 bytes.
  f->cachePitch = (f->cacheBits * f->cellWidth + 7) / 8;
  f->cache = static_cast<uint8_t*>(
      GL_ALLOC_ZEROED(static_cast<size_t>(f->cachePitch) * f->slotCount * f->slotHeight));
  return f->cache != nullptr;
}

void ResetCache(FontRecord* f) {
  // The wide map is freed first. Each slot then gets the cache position equal to its index, and
  // the ring restarts at slot 0.
  FreeWideMap(f);
  std::memset(f->codeMap, 0, sizeof f->codeMap);
  std::memset(f->slots, 0, sizeof f->slots);
  for (int p = 0; p < f->slotCount; ++p) f->slots[p].position = p;
  f->nextSlot = 0;
}

void FreeRecord(int slot) {
  FontRecord* f = g_text.fonts.slots[slot];
  if (!f) return;
  // The glyph font and the font screen are released only when set, so a record that BuildFont left
  // half built is freed here as well.
  if (f->glyphFont > 0) platform::GlyphsService().DeleteFont(f->glyphFont);
  GL_FREE(f->cache);
  FreeWideMap(f);
  if (f->fontScreen != -1) TextGfx().DeleteGraph(f->fontScreen);
  if (f->deletedNotice) *f->deletedNotice = 1;
  GL_FREE(f);
  g_text.fonts.Remove(slot);
}

// Steps after the record exists; false leaves the failure logged.
bool BuildFont(FontRecord* f, const FontSettings& s) {
  // The order matters: the metrics come from the glyph font, MakeCache needs the cell sizes, and
  // ResetCache needs the slot count that MakeCache sets.
  f->glyphFont = MakeGlyphFont(s, f->unicode);
  if (f->glyphFont < 0) return false;
  DeriveCellSize(f, platform::GlyphsService().Metrics(f->glyphFont));
  if (!MakeCache(f)) {
    LogFailure(font_text::kNoCacheMemory);
    return false;
  }
  int width = 640, height = 480;
  TextGfx().ScreenSize(&width, &height);
  // A screen depth of 0 (not yet known) makes a 16-bit font screen.
  const int bits = TextGfx().ScreenBits() == 0 ? 16 : TextGfx().ScreenBits();
  f->fontScreen = TextGfx().CreateFontScreen(width, height, bits, (f->fontType & kFontTypeSmooth) != 0);
  if (f->fontScreen == -1) {
    LogFailure(font_text::kNoDrawScreen);
    return false;
  }
  ResetCache(f);
  return true;
}

int CreateFont(const FontSettings& settings, int slot, int check) {
  FontSettings s = settings;
  // Slot -1 takes the lowest free slot. An explicit slot that is out of range or taken is refused
  // without a log.
  if (slot == -1) {
    slot = g_text.fonts.LowestFreeSlot();
    if (slot == -1) return LogFailureFormat(font_text::kTooManyFonts, kFontSlots);
  } else if (slot < 0 || slot >= kFontSlots || g_text.fonts.slots[slot]) {
    return -1;
  }
  auto* f = static_cast<FontRecord*>(GL_ALLOC_ZEROED(sizeof(FontRecord)));
  if (!f) return LogFailure(font_text::kNoFontRecord);
  // A check of -1 draws a fresh check number; any other value is masked to the handle check bits.
  const int checkNumber = check == -1 ? NextCheckNumber(HandleKind::Font) : (check & kHandleCheckMask);
  const int handle = g_text.fonts.Place(slot, f, checkNumber);
  const int bits = TextGfx().ScreenBits();
  // Dropping the smooth bit here also makes the font screen without alpha.
  if (bits == 8) s.type &= ~kFontTypeSmooth;
  std::memcpy(f->faceName, s.face, sizeof f->faceName);
  f->size = s.size;
  f->thickness = s.thickness;
  f->fontType = s.type;
  f->edgeSize = s.edge;
  f->italic = s.italic;
  f->charSetIndex = s.charSet;
  f->unicode = Utf8Chosen();
  // Set before BuildFont, so that FreeRecord deletes no graph after an early failure.
  f->fontScreen = -1;
  if (!BuildFont(f, s)) {
    FreeRecord(slot);
    return -1;
  }
  return handle;
}

}  // namespace

int OemCodePage() { return g_text.oemCodePage; }
void SetOemCodePageForTest(int codePage) { g_text.oemCodePage = codePage; }

bool IsLeadByte(uint8_t byte, int charSetIndex) {
  // Index 2 treats every byte from 0x80 up as a lead byte; any other index uses the Shift-JIS lead
  // ranges.
  if (charSetIndex == 2) return byte >= 0x80;
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

FontRecord* FontInSlot(int slot) { return slot >= 0 && slot < kFontSlots ? g_text.fonts.slots[slot] : nullptr; }

FontRecord* FontFromHandle(int handle) { return g_text.fonts.Find(handle); }

FontHandle DoCreateFontToHandle(const char* faceName, int size, int thickness, int fontType, int charSet,
                                int edgeSize, int italic, int slot, int checkNumber) {
  if (!TextGfx().Running()) return -1;
  FontSettings s{};
  if (faceName) std::strncpy(s.face, faceName, sizeof s.face - 1);
  s.type = fontType == -1 ? 0 : fontType & (kFontTypeEdge | kFontTypeSmooth);  // no other bit means anything
  // An edge size above 0 turns the edge bit on. An edge size of -1 means an edge of 1, and other
  // negatives mean 0; neither of these sets the bit.
  if (edgeSize > 0) s.type |= kFontTypeEdge;
  s.edge = edgeSize == -1 ? 1 : edgeSize < 0 ? 0 : edgeSize;
  s.size = size == -1 ? 16 : size;
  s.thickness = thickness == -1 ? 6 : thickness;
  // An unset character set follows the code page: 949 gives index 2 (Hangul), and any other code
  // page gives 1, which GdiCharSet maps to Shift-JIS.
  s.charSet = charSet == -1 ? (OemCodePage() == 949 ? 2 : 1) : charSet;
  s.italic = italic;
  return CreateFont(s, slot, checkNumber);
}

int DeleteFontHandle(int handle) {
  if (!FontFromHandle(handle)) return -1;
  FreeRecord(HandleIndex(handle));
  return 0;
}

int SetFontDeletedNotice(int handle, int* notice) {
  FontRecord* f = FontFromHandle(handle);
  if (!f) return -1;
  f->deletedNotice = notice;
  // The notice is cleared at once, so it reads 1 only after a delete.
  if (notice) *notice = 0;
  return 0;
}

int DefaultFontHandle() { return g_text.defaultFont; }

TextState& Text() { return g_text; }

void TermFontSystem() {
  for (int i = 0; i < kFontSlots; ++i) FreeRecord(i);
  g_text.defaultFont = -1;
}

void ResetText() {
  TermFontSystem();
  g_text = TextState{};
}

int InitFontSystem() {
  if (!TextGfx().Running()) return -1;
  LogText(font_text::kFontInit);
  LogIndent();
  FontSettings s{};
  s.size = 16;
  s.thickness = 6;
  s.charSet = OemCodePage() == 949 ? 2 : 1;
  // The old default font's face, size and thickness are copied out before every font is freed.
  if (FontRecord* previous = FontFromHandle(g_text.defaultFont)) {
    std::memcpy(s.face, previous->faceName, sizeof s.face);
    s.size = previous->size;
    s.thickness = previous->thickness;
  }
  for (int i = 0; i < kFontSlots; ++i) FreeRecord(i);
  // A failed CreateFont leaves the default handle at -1, yet 0 is still returned.
  g_text.defaultFont = CreateFont(s, -1, -1);
  LogUnindent();
  LogText(font_text::kFontInitDone);
  return 0;
}

}  // namespace gamelib
