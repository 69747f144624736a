#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "sdl/sjis_text.h"  // face names reach fontconfig as UTF-8

namespace platform {

// How the characters of a bitmap face are numbered.
enum class BitmapCodes { Unicode, Jis0208, Jis0201 };

struct BitmapFile {
  std::string path;
  BitmapCodes codes;
  int pixelSize;
  bool bold;  // drawn bold (no emboldening needed)
};

// Fonts found through fontconfig and rendered by FreeType; at small sizes the
// hand-drawn bitmap faces of the face asked for draw what they have.
class FtGlyphs : public Glyphs {
 public:
  ~FtGlyphs() override;
  FontId CreateFont(const FontRequest& request) override;
  void DeleteFont(FontId font) override;
  FontMetrics Metrics(FontId font) override;
  bool Glyph(FontId font, unsigned int code, GlyphFormat format, GlyphBitmap* out) override;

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

  FT_Library library_ = nullptr;
  std::map<FontId, Font> fonts_;
  FontId next_ = 1;
};

// The hand-drawn bitmap faces that stand in for a face at a cell height, in
// the order to search them for a character; empty when outlines serve.
std::vector<BitmapFile> FindBitmapFiles(const std::string& faceShiftJis, int height, int weight, bool italic);

// A Windows face name (Shift-JIS) and the free faces that stand in for it, in
// order of preference.
struct FaceAlias {
  const char* windowsFace;
  const char* families[3];
  int bitmapStyle;  // 0 gothic, 1 mincho: the hand-drawn faces of small sizes
};
const FaceAlias* FindFaceAlias(const std::string& faceShiftJis);

// Which hand-drawn style a face name stands for: 0 gothic, 1 mincho, -1 none.
int BitmapStyleOf(const std::string& faceShiftJis);

// A character code in a bitmap face's numbering; 0 when it has none there.
unsigned int BitmapCodeOf(unsigned int code, int charSet, BitmapCodes codes);

// The font file fontconfig chooses for a face name (Shift-JIS) and weight;
// empty when there is none. Windows face names are mapped to their usual
// stand-ins.
std::string FindFontFile(const std::string& faceShiftJis, int weight, bool italic, int* index);

// Unicode code point of a character code in a character set; 0 when the code
// is not a character there.
uint32_t CodeToUnicode(unsigned int code, int charSet);

}  // namespace platform
