// FreeType rendering in the shape of the classic glyph-outline results: a
// cell height request, 1-bit or 17-level bitmaps with rows padded to 4 bytes.
#include "sdl/ft_glyphs.h"

#include FT_SIZES_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Rounds a 26.6 fixed-point value to the nearest pixel by adding half a pixel (32) before dropping
// the six fraction bits: 1000 (15.625 px) becomes 1032 >> 6 = 16.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Sizes the face so that ascent + descent spans the requested cell height.
bool SizeToCellHeight(FT_Face face, int height) {
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_CELL;
  // Cell height in 26.6: a request of 16 pixels becomes 1024; the size is accepted only when
  // FreeType returns 0.
  request.height = static_cast<FT_Long>(height) << 6;
  return FT_Request_Size(face, &request) == 0;
}

FontMetrics ReadMetrics(FT_Face face, int requested) {
  FontMetrics m;
  const FT_Size_Metrics& s = face->size->metrics;
  m.ascent = Round26(s.ascender);
  // FreeType's descender is negative (below the baseline), so it is negated to get a positive
  // descent.
  const int descent = Round26(-s.descender);
  m.height = m.ascent + descent;
  // Example: ascent 13.5 rounds to 14 and descent 2.5 to 3, giving 17 for a request of 16, so the
  // height is set back to 16; a non-positive request keeps the rounded sum.
  if (m.height != requested && requested > 0) {
    // Rounding the two halves apart can lose or gain a pixel: the cell
    // height is what was asked for, the descent takes the difference.
    m.height = requested;
  }
  m.maxCharWidth = Round26(s.max_advance);
  // Faces whose maximum advance rounds to zero or less report the requested height as their widest
  // character.
  if (m.maxCharWidth <= 0) m.maxCharWidth = requested;
  return m;
}

void CopyMono(const FT_Bitmap& bm, GlyphBitmap* out) {
  // One bit per pixel, so a row takes width / 8 rounded up; the pitch is then rounded up to a
  // multiple of 4: width 13 gives 2 bytes, pitch 4.
  const int rowBytes = (static_cast<int>(bm.width) + 7) / 8;
  out->pitch = (rowBytes + 3) & ~3;
  out->bits.assign(static_cast<size_t>(out->pitch) * bm.rows, 0);
  for (unsigned y = 0; y < bm.rows; ++y) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    // Only the bytes of the row itself are copied; the padding keeps the zeros from assign.
    std::memcpy(&out->bits[static_cast<size_t>(y) * out->pitch], src, rowBytes);
  }
}

void CopyGray(const FT_Bitmap& bm, GlyphBitmap* out) {
  out->pitch = (static_cast<int>(bm.width) + 3) & ~3;
  out->bits.assign(static_cast<size_t>(out->pitch) * bm.rows, 0);
  for (unsigned y = 0; y < bm.rows; ++y) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (unsigned x = 0; x < bm.width; ++x) {
      // Maps 0-255 coverage to 0-16 by multiplying by 17 and dividing by 256: 255 gives 4335 >> 8
      // = 16, 128 gives 8, 0 gives 0.
      out->bits[static_cast<size_t>(y) * out->pitch + x] = static_cast<uint8_t>((src[x] * 17) >> 8);
    }
  }
}

}  // namespace

FtGlyphs::~FtGlyphs() {
  // Faces are closed before the library they were created from.
  for (auto& [id, font] : fonts_) FT_Done_Face(font.face);
  if (library_) FT_Done_FreeType(library_);
}

// The library is made on first use; once made, the non-null pointer skips the call.
bool FtGlyphs::EnsureLibrary() { return library_ || FT_Init_FreeType(&library_) == 0; }

// Returns -1 on a non-positive height, no library, no font file, a face that will not open or will
// not size; otherwise an id from next_, which only counts up from 1.
FontId FtGlyphs::CreateFont(const FontRequest& request) {
  if (request.height <= 0 || !EnsureLibrary()) return -1;
  int index = 0;
  const std::string file = FindFontFile(request.face, request.weight, request.italic, &index);
  if (file.empty()) return -1;
  Font font;
  if (FT_New_Face(library_, file.c_str(), index, &font.face) != 0) return -1;
  if (!SizeToCellHeight(font.face, request.height)) {
    FT_Done_Face(font.face);
    return -1;
  }
  font.metrics = ReadMetrics(font.face, request.height);
  font.charSet = request.charSet;
  // Emboldening and slanting are applied only when the chosen face is not already bold or italic.
  font.synthesizeBold = request.weight >= 600 && !(font.face->style_flags & FT_STYLE_FLAG_BOLD);
  font.synthesizeItalic = request.italic && !(font.face->style_flags & FT_STYLE_FLAG_ITALIC);
  if (font.synthesizeItalic) {
    // FT_Matrix is xx, xy, yx, yy in 16.16: xy = 0x366A / 0x10000 = 0.2126, the tangent of 12
    // degrees, shifting each point right by 0.21 of its height for every glyph loaded afterwards.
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
  FT_Done_Face(it->second.face);
  fonts_.erase(it);
}

FontMetrics FtGlyphs::Metrics(FontId font) {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? FontMetrics{} : it->second.metrics;
}

// Returns false for an unknown id or a failed load or render.
bool FtGlyphs::Glyph(FontId id, unsigned int code, GlyphFormat format, GlyphBitmap* out) {
  auto it = fonts_.find(id);
  if (it == fonts_.end()) return false;
  Font& font = it->second;
  uint32_t cp = CodeToUnicode(code, font.charSet);
  // A code the character set has no character for draws as '?'; code 0 stays 0.
  if (cp == 0 && code != 0) cp = '?';
  const FT_UInt glyph = FT_Get_Char_Index(font.face, cp);
  const bool mono = format == GlyphFormat::Mono;
  const FT_Int32 load = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(font.face, glyph, load) != 0) return false;
  FT_GlyphSlot slot = font.face->glyph;
  // Emboldening happens on the loaded outline, before rendering turns it into a bitmap.
  if (font.synthesizeBold) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
  *out = GlyphBitmap{};
  out->cellIncX = Round26(slot->advance.x);
  out->cellIncY = 0;
  const FT_Bitmap& bm = slot->bitmap;
  // Glyphs with no ink, such as a space, succeed with only the advance set and no bits.
  if (bm.width == 0 || bm.rows == 0) return true;
  out->blackBoxX = static_cast<int>(bm.width);
  out->blackBoxY = static_cast<int>(bm.rows);
  out->originX = slot->bitmap_left;
  // bitmap_top is the distance from the baseline up to the bitmap's top row.
  out->originY = slot->bitmap_top;
  if (mono) {
    CopyMono(bm, out);
  } else {
    CopyGray(bm, out);
  }
  return true;
}

}  // namespace platform
