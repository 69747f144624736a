// Glyph service: fonts by face name, and per-character metrics and bitmaps in
// the form the text layer caches (the classic glyph-outline results).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/operations.h"

namespace platform {

// Character sets: which multi-byte encoding character codes are in.
constexpr int kCharSetDefault = 1;    // the system's own: Shift-JIS here
constexpr int kCharSetShiftJis = 128;
constexpr int kCharSetHangul = 129;
// Codes are Unicode code points and the face name is UTF-8. A character the
// face lacks is drawn from another installed face that has it.
constexpr int kCharSetUnicode = 0x10000;

struct FontRequest {
  // Shift-JIS as the library got it, or UTF-8 with kCharSetUnicode; empty:
  // the default face.
  std::string face;
  int height = 16;   // cell height in pixels: ascent + descent
  int weight = 400;  // 100..900
  bool italic = false;
  int charSet = kCharSetDefault;
};

struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int maxCharWidth = 0;
};

enum class GlyphFormat { Mono, Gray16 };

struct GlyphBitmap {
  int blackBoxX = 0, blackBoxY = 0;  // bitmap size
  int originX = 0, originY = 0;      // black box's top-left from the pen, y up from the baseline
  int cellIncX = 0, cellIncY = 0;    // pen advance
  int pitch = 0;                     // bytes per row, a multiple of 4
  // Mono: 1 bit per pixel, most significant bit first. Gray16: one byte per
  // pixel, levels 0 to 16.
  std::vector<uint8_t> bits;
};

using FontId = int;

// Each operation, with what it does, is one line of glyphs_operations.h.
class Glyphs {
 public:
  virtual ~Glyphs() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/glyphs_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
