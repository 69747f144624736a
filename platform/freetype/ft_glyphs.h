#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <vector>

#include "platform/glyphs.h"

namespace platform {

// How the characters of a bitmap face are numbered.
enum class BitmapCodes { Unicode, Jis0208, Jis0201 };

struct BitmapFile {
  std::string path;
  BitmapCodes codes;
  int pixelSize;
  bool bold;  // drawn bold (no emboldening needed)
};

// Where a host finds the font file for a face name (Shift-JIS), weight and
// slant, and the face's index in it; empty when there is none.
using FontFileFinder = std::string (*)(const std::string& faceShiftJis, int weight, bool italic, int* index);

// Fonts found by the host's finder and rendered by FreeType; at small sizes
// the hand-drawn bitmap faces of the face asked for draw what they have.
class FtGlyphs : public Glyphs {
 public:
  explicit FtGlyphs(FontFileFinder findFontFile) : findFontFile_(findFontFile) {}
  ~FtGlyphs() override;
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/glyphs_operations.h"
#undef PLATFORM_OPERATION

 private:
  // A bitmap face at its one size, and how character codes are found in it.
  struct Strike {
    FT_Face face = nullptr;
    BitmapCodes codes = BitmapCodes::Unicode;
    bool embolden = false;
    int raise = 0;  // pixels the glyphs move up to stay inside a shorter cell
  };
  struct Font {
    FT_Face face = nullptr;  // outlines, for all sizes and whatever the strikes lack
    std::vector<Strike> strikes;
    FontMetrics metrics;
    int charSet = kCharSetDefault;
    bool synthesizeBold = false;
    bool synthesizeItalic = false;
  };
  bool EnsureLibrary();
  static void CloseFaces(Font& font);
  static const Strike* StrikeFor(const Font& font, unsigned int code, FT_UInt* glyph);

  FontFileFinder findFontFile_;
  FT_Library library_ = nullptr;
  std::map<FontId, Font> fonts_;
  FontId next_ = 1;
};

// The hand-drawn bitmap faces that stand in for a face at a cell height, in
// the order to search them for a character; empty when outlines serve.
std::vector<BitmapFile> FindBitmapFiles(const std::string& faceShiftJis, int height, int weight, bool italic);

// A character code in a bitmap face's numbering; 0 when it has none there.
unsigned int BitmapCodeOf(unsigned int code, int charSet, BitmapCodes codes);

}  // namespace platform
