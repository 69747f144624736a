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

}  // namespace

FtGlyphs::~FtGlyphs() {
  for (auto& [id, font] : fonts_) CloseFaces(font);
  if (library_) FT_Done_FreeType(library_);
}

bool FtGlyphs::EnsureLibrary() { return library_ || FT_Init_FreeType(&library_) == 0; }

FontId FtGlyphs::CreateFont(const FontRequest& request) {
  if (request.height <= 0 || !EnsureLibrary()) return -1;
  int index = 0;
  const std::string file = findFontFile_(request.face, request.weight, request.italic, &index);
  if (file.empty()) return -1;
  Font font;
  if (FT_New_Face(library_, file.c_str(), index, &font.face) != 0) return -1;
  if (!SizeToCellHeight(font.face, request.height)) {
    FT_Done_Face(font.face);
    return -1;
  }
  font.metrics = ReadMetrics(font.face, request.height);
  font.charSet = request.charSet;
  for (const BitmapFile& file : FindBitmapFiles(request.face, request.height, request.weight, request.italic)) {
    Strike strike;
    if (!OpenStrike(library_, file, &strike.face)) continue;
    strike.codes = file.codes;
    strike.embolden = request.weight >= 600 && !file.bold;
    if (font.strikes.empty()) font.metrics = StrikeMetrics(strike.face, request.height);
    // A cell a row shorter than the face: the half-width characters, which
    // leave rows free above them, move up so their descenders stay inside.
    const int rows = Round26(strike.face->size->metrics.ascender - strike.face->size->metrics.descender);
    if (file.codes != BitmapCodes::Jis0208) strike.raise = std::max(0, rows - request.height);
    font.strikes.push_back(strike);
  }
  font.synthesizeBold = request.weight >= 600 && !(font.face->style_flags & FT_STYLE_FLAG_BOLD);
  font.synthesizeItalic = request.italic && !(font.face->style_flags & FT_STYLE_FLAG_ITALIC);
  if (font.synthesizeItalic) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
    FT_Set_Transform(font.face, &shear, nullptr);
  }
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
  FT_Done_Face(font.face);
}

// The first hand-drawn face that has the character; null when the outlines
// draw it.
const FtGlyphs::Strike* FtGlyphs::StrikeFor(const Font& font, unsigned int code, FT_UInt* glyph) {
  for (const Strike& strike : font.strikes) {
    const unsigned int inFace = BitmapCodeOf(code, font.charSet, strike.codes);
    if (inFace != 0 && (*glyph = FT_Get_Char_Index(strike.face, inFace)) != 0) return &strike;
  }
  return nullptr;
}

bool FtGlyphs::Glyph(FontId id, unsigned int code, GlyphFormat format, GlyphBitmap* out) {
  auto it = fonts_.find(id);
  if (it == fonts_.end()) return false;
  Font& font = it->second;
  FT_UInt glyph = 0;
  const Strike* strike = StrikeFor(font, code, &glyph);
  if (!strike) {
    uint32_t cp = CodeToUnicode(code, font.charSet);
    if (cp == 0 && code != 0) cp = '?';
    glyph = FT_Get_Char_Index(font.face, cp);
  }
  FT_Face face = strike ? strike->face : font.face;
  const bool embolden = strike ? strike->embolden : font.synthesizeBold;
  const bool mono = format == GlyphFormat::Mono;
  const FT_Int32 load = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, glyph, load) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (embolden) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
  *out = GlyphBitmap{};
  out->cellIncX = Round26(slot->advance.x);
  out->cellIncY = 0;
  const FT_Bitmap& bm = slot->bitmap;
  // Outlines are rendered to their black box already.
  const Box box = strike ? InkBox(bm) : Box{0, 0, bm.width, bm.rows};
  if (box.right == box.left || box.bottom == box.top) return true;
  out->blackBoxX = static_cast<int>(box.right - box.left);
  out->blackBoxY = static_cast<int>(box.bottom - box.top);
  out->originX = slot->bitmap_left + static_cast<int>(box.left);
  out->originY = slot->bitmap_top - static_cast<int>(box.top) + (strike ? strike->raise : 0);
  CopyBox(bm, box, mono, out);
  return true;
}

}  // namespace platform
