// Glyph service: fonts by face name and per-character outlines rendered to
// bitmaps, in the manner of GDI's glyph outlines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FontRequest {
  std::string faceUtf8;
  int height = 0;  // cell height (ascent + descent)
  int weight = 400;
  bool italic = false;
  int charSet = 0;
};

struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int maxCharWidth = 0;
};

struct GlyphBitmap {
  int blackBoxX = 0, blackBoxY = 0;
  int originX = 0, originY = 0;
  int cellIncX = 0, cellIncY = 0;
  int pitch = 0;
  // 1-bit rows (most significant bit first) or levels 0..16.
  std::vector<uint8_t> bits;
};

using FontId = int;

class Glyphs {
 public:
  virtual ~Glyphs() = default;
  virtual FontId CreateFont(const FontRequest& request) = 0;  // -1 on failure
  virtual void DeleteFont(FontId font) = 0;
  virtual FontMetrics Metrics(FontId font) = 0;
  // code: Shift-JIS character code (lead x 256 + trail, or one byte).
  virtual bool Glyph(FontId font, unsigned int code, bool antialiased, GlyphBitmap* out) = 0;
};

}  // namespace platform
