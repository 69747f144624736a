#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <set>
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

// Where a host finds the font file for a face name (UTF-8), weight and slant,
// and the face's index in it; empty when there is none.
using FontFileFinder = std::string (*)(const std::string& faceUtf8, int weight, bool italic, int* index);
// Where a host finds a font file, upright and of regular weight, that has a
// character (preferring kFallbackFamilies), and the face's index in it; empty
// when there is none.
using FallbackFinder = std::string (*)(uint32_t codePoint, int* index);

// Fonts found by the host's finder and rendered by FreeType; at small sizes
// the hand-drawn bitmap faces of the face asked for draw what they have. A
// font of code points (kCharSetUnicode) draws a character its faces lack from
// a face the fallback finder names, at the same cell height, emboldened and
// slanted as the font is.
class FtGlyphs : public Glyphs {
 public:
  explicit FtGlyphs(FontFileFinder findFontFile, FallbackFinder findFallback = nullptr)
      : findFontFile_(findFontFile), findFallback_(findFallback) {}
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
    bool japanese = false;  // as Outline::japanese
  };
  // An outline face that draws characters of a font.
  struct Outline {
    FT_Face face = nullptr;
    bool embolden = false;
    // A Japanese face, whose U+005C may be a yen sign as JIS X 0201 has it:
    // a font of code points draws the backslash from another face.
    bool japanese = false;
  };
  struct Fallback {
    std::string file;
    int index = 0;
    Outline outline;
  };
  struct Font {
    FT_Face face = nullptr;  // outlines, for all sizes and whatever the strikes lack
    std::vector<Strike> strikes;
    FontMetrics metrics;
    int charSet = kCharSetDefault;
    int height = 0;
    bool bold = false, italic = false;  // as requested
    bool synthesizeBold = false;
    bool synthesizeItalic = false;
    bool japanese = false;  // as Outline::japanese, of face
    std::vector<Fallback> fallbacks;
    std::set<uint32_t> unfound;  // code points the fallback finder had no face for
  };
  // Where a character's glyph comes from.
  struct Pick {
    FT_Face face = nullptr;
    FT_UInt glyph = 0;
    bool embolden = false;
    const Strike* strike = nullptr;  // null: an outline face
  };
  bool EnsureLibrary();
  static void CloseFaces(Font& font);
  static const Strike* StrikeFor(const Font& font, unsigned int code, FT_UInt* glyph);
  static Pick PickCoded(const Font& font, unsigned int code);
  Pick PickCodePoint(Font& font, uint32_t codePoint);
  const Fallback* FallbackFor(Font& font, uint32_t codePoint, FT_UInt* glyph);
  bool OpenOutline(const std::string& file, int index, const Font& font, Outline* outline);
  static bool Render(const Pick& pick, GlyphFormat format, GlyphBitmap* out);

  FontFileFinder findFontFile_;
  FallbackFinder findFallback_;
  FT_Library library_ = nullptr;
  std::map<FontId, Font> fonts_;
  FontId next_ = 1;
};

// The hand-drawn bitmap faces that stand in for a face at a cell height, in
// the order to search them for a character; empty when outlines serve.
std::vector<BitmapFile> FindBitmapFiles(const std::string& faceUtf8, int height, int weight, bool italic);

// Whether the face at index in a font file has a glyph for a code point.
bool FontFileHas(const std::string& file, int index, uint32_t codePoint);

// A character code (or a code point with kCharSetUnicode) in a bitmap face's
// numbering; 0 when it has none there.
unsigned int BitmapCodeOf(unsigned int code, int charSet, BitmapCodes codes);

}  // namespace platform
