// The test glyph service: fonts whose metrics follow the requested height and
// whose glyphs are patterns derived from the character code, so that a test
// can tell characters apart and predict every pixel.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/glyphs.h"

namespace platform {

class FakeGlyphs : public Glyphs {
 public:
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/glyphs_operations.h"
#undef PLATFORM_OPERATION

  // A glyph is blank for spaces; otherwise a box of (advance - 2) x
  // (ascent - 1), one in from the pen, whose pixels are set where
  // (x + y + code) % 3 == 0.
  static bool Set(unsigned code, int x, int y) { return (x + y + code) % 3 == 0; }

  std::map<FontId, FontRequest> fonts;
  std::vector<FontRequest> requests;
  std::set<std::string> failFaces;
  bool failAll = false;
  int renders = 0;
  FontId next = 1;
};

}  // namespace platform
