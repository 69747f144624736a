/*
 * Serves fonts and glyph bitmaps without a rasterizer. CreateFont logs every request, refuses
 * scripted faces and hands out rising ids. Metrics and Glyph derive everything from the stored
 * request's height and the character code, counting each render.
 */
#include "fake_glyphs.h"

namespace platform {

FontId FakeGlyphs::CreateFont(const FontRequest& request) {
  requests.push_back(request);
  // A refused request is still logged in requests before -1 is returned.
  if (failFaces.count(request.face) || failAll) return -1;
  const FontId id = next++;
  fonts[id] = request;
  return id;
}

void FakeGlyphs::DeleteFont(FontId font) { fonts.erase(font); }

FontMetrics FakeGlyphs::Metrics(FontId font) {
  const int h = fonts.at(font).height;
  // The middle value is height minus height/8: height 16 gives {16, 14, 16}.
  return {h, h - h / 8, h};
}

bool FakeGlyphs::Glyph(FontId font, unsigned int code, GlyphFormat format, GlyphBitmap* out) {
  renders++;
  const FontRequest& r = fonts.at(font);
  const FontMetrics m = Metrics(font);
  *out = GlyphBitmap{};
  // Codes above 0xFF advance a full height and single-byte codes half: at height 16, 'A' advances
  // 8.
  out->cellIncX = code > 0xFF ? r.height : r.height / 2;
  // Spaces, and the one further blank code picked by the font's character set, return with zeroed
  // box and bits and only the advance set.
  if (code == 0x20 || code == (r.charSet == kCharSetUnicode ? 0x3000u : 0x8140u)) return true;
  out->blackBoxX = out->cellIncX - 2;
  out->blackBoxY = m.ascent - 1;
  out->originX = 1;
  out->originY = m.ascent;
  const bool mono = format == GlyphFormat::Mono;
  // Rows are padded to 4 bytes. For a 14-pixel-wide box, mono packs 8 pixels a byte, 2 bytes
  // rounded to 4, while grey takes one byte a pixel, 14 rounded to 16.
  out->pitch = mono ? ((out->blackBoxX + 7) / 8 + 3) & ~3 : (out->blackBoxX + 3) & ~3;
  out->bits.assign(static_cast<size_t>(out->pitch) * out->blackBoxY, 0);
  for (int y = 0; y < out->blackBoxY; ++y) {
    for (int x = 0; x < out->blackBoxX; ++x) {
      if (!Set(code, x, y)) continue;
      if (mono) {
        out->bits[y * out->pitch + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else {
        out->bits[y * out->pitch + x] = 16;
      }
    }
  }
  return true;
}

}  // namespace platform
