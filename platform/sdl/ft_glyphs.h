#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

#include "platform/glyphs.h"

namespace platform {

// Fonts found through fontconfig and rendered by FreeType.
class FtGlyphs : public Glyphs {
 public:
  ~FtGlyphs() override;
  FontId CreateFont(const FontRequest& request) override;
  void DeleteFont(FontId font) override;
  FontMetrics Metrics(FontId font) override;
  bool Glyph(FontId font, unsigned int code, GlyphFormat format, GlyphBitmap* out) override;

 private:
  struct Font {
    FT_Face face = nullptr;
    FontMetrics metrics;
    int charSet = kCharSetDefault;
    bool synthesizeBold = false;
    bool synthesizeItalic = false;
  };
  bool EnsureLibrary();

  FT_Library library_ = nullptr;
  std::map<FontId, Font> fonts_;
  FontId next_ = 1;
};

// The font file fontconfig chooses for a face name (Shift-JIS) and weight;
// empty when there is none. Windows face names are mapped to their usual
// stand-ins.
std::string FindFontFile(const std::string& faceShiftJis, int weight, bool italic, int* index);

// Unicode code point of a character code in a character set; 0 when the code
// is not a character there.
uint32_t CodeToUnicode(unsigned int code, int charSet);

// A Shift-JIS text (lead and trail bytes kept together) as UTF-8.
std::string ShiftJisToUtf8(const std::string& text);

}  // namespace platform
