// FreeType rendering in the shape of the classic glyph-outline results: a
// cell height request, 1-bit or 17-level bitmaps with rows padded to 4 bytes.
#include "freetype/ft_glyphs.h"

#include FT_SIZES_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "iconv/char_codes.h"
#include "iconv/sjis_text.h"

namespace platform {
namespace {

int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Sizes the face so that ascent + descent spans the requested cell height.
bool SizeToCellHeight(FT_Face face, int height) {
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_CELL;
  request.height = static_cast<FT_Long>(height) << 6;
  return FT_Request_Size(face, &request) == 0;
}

FontMetrics ReadMetrics(FT_Face face, int requested) {
  FontMetrics m;
  const FT_Size_Metrics& s = face->size->metrics;
  m.ascent = Round26(s.ascender);
  const int descent = Round26(-s.descender);
  m.height = m.ascent + descent;
  if (m.height != requested && requested > 0) {
    // Rounding the two halves apart can lose or gain a pixel: the cell
    // height is what was asked for, the descent takes the difference.
    m.height = requested;
  }
  m.maxCharWidth = Round26(s.max_advance);
  if (m.maxCharWidth <= 0) m.maxCharWidth = requested;
  return m;
}

// Level 0 to 16 of a pixel of a one-bit or an 8-bit grey bitmap.
int LevelAt(const FT_Bitmap& bm, unsigned x, unsigned y) {
  const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
  if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] >> (7 - x % 8)) & 1 ? 16 : 0;
  return (row[x] * 17) >> 8;
}

struct Box {
  unsigned left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// The smallest box holding every inked pixel: a hand-drawn glyph comes as
// its whole cell, the black box is what it inks.
Box InkBox(const FT_Bitmap& bm) {
  Box box{bm.width, bm.rows, 0, 0};
  for (unsigned y = 0; y < bm.rows; ++y) {
    for (unsigned x = 0; x < bm.width; ++x) {
      if (!LevelAt(bm, x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box.right ? box : Box{};
}

// Copies the box of the bitmap as 1-bit rows or as levels 0 to 16 (a one-bit
// glyph gives only 0 and 16), rows padded to 4 bytes.
void CopyBox(const FT_Bitmap& bm, const Box& box, bool mono, GlyphBitmap* out) {
  const unsigned width = box.right - box.left, rows = box.bottom - box.top;
  out->pitch = mono ? ((static_cast<int>(width) + 7) / 8 + 3) & ~3 : (static_cast<int>(width) + 3) & ~3;
  out->bits.assign(static_cast<size_t>(out->pitch) * rows, 0);
  for (unsigned y = 0; y < rows; ++y) {
    uint8_t* dst = &out->bits[static_cast<size_t>(y) * out->pitch];
    for (unsigned x = 0; x < width; ++x) {
      const int level = LevelAt(bm, box.left + x, box.top + y);
      if (mono) {
        if (level >= 8) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        dst[x] = static_cast<uint8_t>(level);
      }
    }
  }
}

// Opens a hand-drawn face at its one size.
bool OpenStrike(FT_Library library, const BitmapFile& file, FT_Face* face) {
  if (FT_New_Face(library, file.path.c_str(), 0, face) != 0) return false;
  for (int i = 0; i < (*face)->num_fixed_sizes; ++i) {
    if (((*face)->available_sizes[i].y_ppem + 32) >> 6 != file.pixelSize) continue;
    if (FT_Select_Size(*face, i) != 0) break;
    // Faces numbered in JIS have one character map, which FreeType leaves unselected.
    if (!(*face)->charmap && (*face)->num_charmaps > 0) FT_Set_Charmap(*face, (*face)->charmaps[0]);
    return true;
  }
  FT_Done_Face(*face);
  return false;
}

// Cell metrics of a hand-drawn face: a cell taller than its bitmaps gets the
// spare rows above them, as internal leading.
FontMetrics StrikeMetrics(FT_Face face, int requested) {
  const FT_Size_Metrics& s = face->size->metrics;
  const int ascent = Round26(s.ascender), height = ascent + Round26(-s.descender);
  FontMetrics m;
  m.height = requested;
  m.ascent = std::min(requested, ascent + std::max(0, requested - height));
  m.maxCharWidth = Round26(s.max_advance);
  return m;
}

constexpr uint32_t kBackslash = 0x5C;

// Whether a face has hiragana: a Japanese face.
bool IsJapanese(FT_Face face) { return FT_Get_Char_Index(face, 0x3042) != 0; }

// The face's glyph of a code point, 0 when it has none; a Japanese face is
// taken to have no backslash.
FT_UInt GlyphIn(FT_Face face, bool japanese, uint32_t codePoint) {
  return codePoint == kBackslash && japanese ? 0 : FT_Get_Char_Index(face, codePoint);
}

// Slants the face's outlines by about 12 degrees, for italics it lacks.
void Slant(FT_Face face) {
  FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
  FT_Set_Transform(face, &shear, nullptr);
}

}  // namespace

FtGlyphs::~FtGlyphs() {
  for (auto& [id, font] : fonts_) CloseFaces(font);
  if (library_) FT_Done_FreeType(library_);
}

bool FtGlyphs::EnsureLibrary() { return library_ || FT_Init_FreeType(&library_) == 0; }

FontId FtGlyphs::CreateFont(const FontRequest& request) {
  if (request.height <= 0 || !EnsureLibrary()) return -1;
  const std::string face = request.charSet == kCharSetUnicode ? request.face : ShiftJisToUtf8(request.face);
  int index = 0;
  const std::string file = findFontFile_(face, request.weight, request.italic, &index);
  if (file.empty()) return -1;
  Font font;
  if (FT_New_Face(library_, file.c_str(), index, &font.face) != 0) return -1;
  if (!SizeToCellHeight(font.face, request.height)) {
    FT_Done_Face(font.face);
    return -1;
  }
  font.metrics = ReadMetrics(font.face, request.height);
  font.charSet = request.charSet;
  font.height = request.height;
  font.bold = request.weight >= 600;
  font.italic = request.italic;
  font.japanese = IsJapanese(font.face);
  for (const BitmapFile& file : FindBitmapFiles(face, request.height, request.weight, request.italic)) {
    Strike strike;
    if (!OpenStrike(library_, file, &strike.face)) continue;
    strike.codes = file.codes;
    strike.embolden = font.bold && !file.bold;
    strike.japanese = IsJapanese(strike.face);
    if (font.strikes.empty()) font.metrics = StrikeMetrics(strike.face, request.height);
    // A cell a row shorter than the face: the half-width characters, which
    // leave rows free above them, move up so their descenders stay inside.
    const int rows = Round26(strike.face->size->metrics.ascender - strike.face->size->metrics.descender);
    if (file.codes != BitmapCodes::Jis0208) strike.raise = std::max(0, rows - request.height);
    font.strikes.push_back(strike);
  }
  font.synthesizeBold = font.bold && !(font.face->style_flags & FT_STYLE_FLAG_BOLD);
  font.synthesizeItalic = request.italic && !(font.face->style_flags & FT_STYLE_FLAG_ITALIC);
  if (font.synthesizeItalic) Slant(font.face);
  const FontId id = next_++;
  fonts_[id] = font;
  return id;
}

void FtGlyphs::DeleteFont(FontId font) {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return;
  CloseFaces(it->second);
  fonts_.erase(it);
}

FontMetrics FtGlyphs::Metrics(FontId font) {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? FontMetrics{} : it->second.metrics;
}

void FtGlyphs::CloseFaces(Font& font) {
  for (Strike& strike : font.strikes) FT_Done_Face(strike.face);
  for (Fallback& fallback : font.fallbacks) FT_Done_Face(fallback.outline.face);
  FT_Done_Face(font.face);
}

// The first hand-drawn face that has the character; null when the outlines
// draw it.
const FtGlyphs::Strike* FtGlyphs::StrikeFor(const Font& font, unsigned int code, FT_UInt* glyph) {
  const bool unicode = font.charSet == kCharSetUnicode;
  for (const Strike& strike : font.strikes) {
    if (unicode && code == kBackslash && strike.japanese) continue;
    const unsigned int inFace = BitmapCodeOf(code, font.charSet, strike.codes);
    if (inFace != 0 && (*glyph = FT_Get_Char_Index(strike.face, inFace)) != 0) return &strike;
  }
  return nullptr;
}

// A character code of a code page: a code the page does not have draws as '?'.
FtGlyphs::Pick FtGlyphs::PickCoded(const Font& font, unsigned int code) {
  FT_UInt glyph = 0;
  if (const Strike* strike = StrikeFor(font, code, &glyph)) return {strike->face, glyph, strike->embolden, strike};
  uint32_t cp = CodeToUnicode(code, font.charSet);
  if (cp == 0 && code != 0) cp = '?';
  return {font.face, FT_Get_Char_Index(font.face, cp), font.synthesizeBold, nullptr};
}

// A code point: the strikes, the font's face, its fallbacks; a character no
// face has draws as the font's face draws what it lacks.
FtGlyphs::Pick FtGlyphs::PickCodePoint(Font& font, uint32_t codePoint) {
  FT_UInt glyph = 0;
  if (const Strike* strike = StrikeFor(font, codePoint, &glyph)) return {strike->face, glyph, strike->embolden, strike};
  if ((glyph = GlyphIn(font.face, font.japanese, codePoint)) != 0) return {font.face, glyph, font.synthesizeBold};
  if (const Fallback* f = FallbackFor(font, codePoint, &glyph)) return {f->outline.face, glyph, f->outline.embolden};
  return {font.face, FT_Get_Char_Index(font.face, codePoint), font.synthesizeBold};
}

const FtGlyphs::Fallback* FtGlyphs::FallbackFor(Font& font, uint32_t codePoint, FT_UInt* glyph) {
  for (const Fallback& f : font.fallbacks) {
    if ((*glyph = GlyphIn(f.outline.face, f.outline.japanese, codePoint)) != 0) return &f;
  }
  if (!findFallback_ || font.unfound.count(codePoint)) return nullptr;
  Fallback fallback;
  fallback.file = findFallback_(codePoint, &fallback.index);
  const bool open = std::any_of(font.fallbacks.begin(), font.fallbacks.end(), [&](const Fallback& f) {
    return f.file == fallback.file && f.index == fallback.index;
  });
  if (fallback.file.empty() || open || !OpenOutline(fallback.file, fallback.index, font, &fallback.outline)) {
    font.unfound.insert(codePoint);
    return nullptr;
  }
  if ((*glyph = GlyphIn(fallback.outline.face, fallback.outline.japanese, codePoint)) == 0) {
    FT_Done_Face(fallback.outline.face);
    font.unfound.insert(codePoint);
    return nullptr;
  }
  font.fallbacks.push_back(fallback);
  return &font.fallbacks.back();
}

// A fallback face at the font's cell height, made bold and slanted as the
// font was asked to be.
bool FtGlyphs::OpenOutline(const std::string& file, int index, const Font& font, Outline* outline) {
  if (FT_New_Face(library_, file.c_str(), index, &outline->face) != 0) return false;
  if (!SizeToCellHeight(outline->face, font.height)) {
    FT_Done_Face(outline->face);
    return false;
  }
  outline->embolden = font.bold && !(outline->face->style_flags & FT_STYLE_FLAG_BOLD);
  if (font.italic && !(outline->face->style_flags & FT_STYLE_FLAG_ITALIC)) Slant(outline->face);
  outline->japanese = IsJapanese(outline->face);
  return true;
}

bool FtGlyphs::Render(const Pick& pick, GlyphFormat format, GlyphBitmap* out) {
  const bool mono = format == GlyphFormat::Mono;
  const FT_Int32 load = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(pick.face, pick.glyph, load) != 0) return false;
  FT_GlyphSlot slot = pick.face->glyph;
  if (pick.embolden) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
  *out = GlyphBitmap{};
  out->cellIncX = Round26(slot->advance.x);
  out->cellIncY = 0;
  const FT_Bitmap& bm = slot->bitmap;
  // Outlines are rendered to their black box already.
  const Box box = pick.strike ? InkBox(bm) : Box{0, 0, bm.width, bm.rows};
  if (box.right == box.left || box.bottom == box.top) return true;
  out->blackBoxX = static_cast<int>(box.right - box.left);
  out->blackBoxY = static_cast<int>(box.bottom - box.top);
  out->originX = slot->bitmap_left + static_cast<int>(box.left);
  out->originY = slot->bitmap_top - static_cast<int>(box.top) + (pick.strike ? pick.strike->raise : 0);
  CopyBox(bm, box, mono, out);
  return true;
}

bool FtGlyphs::Glyph(FontId id, unsigned int code, GlyphFormat format, GlyphBitmap* out) {
  auto it = fonts_.find(id);
  if (it == fonts_.end()) return false;
  Font& font = it->second;
  if (font.charSet != kCharSetUnicode) return Render(PickCoded(font, code), format, out);
  const Pick pick = PickCodePoint(font, code);
  if (Render(pick, format, out)) return true;
  // A fallback face that cannot draw its glyph (a face of colour pictures,
  // say) leaves the character to the font's own face.
  return pick.face != font.face && !pick.strike &&
         Render({font.face, FT_Get_Char_Index(font.face, code), font.synthesizeBold}, format, out);
}

}  // namespace platform
