// Text of a program whose strings are UTF-8, drawn with the host's glyphs:
// code points choose the glyphs, a character the face lacks comes from a
// fallback face, and the page's fonts draw what the desktop's draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/host_text.h"
#include "core/utf8.h"
#include "fake_platform.h"
#include "fontconfig/font_match.h"
#include "freetype/ft_glyphs.h"
#include "gamelib/gamelib.h"
#include "memory_graphics.h"
#include "platform/services.h"
#include "text/font_record.h"
#include "text/text_layout.h"
#include "utf8_strings.h"
#include "web/web_parts.h"

using namespace gamelib;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
// What the author wrote: accented Latin, a dash, the euro sign,
// Cyrillic, Greek with an accent and kanji.
const std::string kMixed = "café — €5 Привет Ωμέγα 日本語";
const std::string kGothic = "ＭＳゴシック";

std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> codes;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(bytes + i, text.size() - i);
    codes.push_back(c.codePoint);
    i += c.length;
  }
  return codes;
}

std::string Shape(const platform::GlyphBitmap& g) {
  std::ostringstream s;
  s << g.originX << "," << g.originY << " " << g.blackBoxX << "x" << g.blackBoxY << " +" << g.cellIncX << "\n";
  for (int y = 0; y < g.blackBoxY; ++y) {
    for (int x = 0; x < g.blackBoxX; ++x) s << (g.bits[static_cast<size_t>(y) * g.pitch + x / 8] & (0x80 >> (x % 8)) ? '#' : '.');
    s << '\n';
  }
  return s.str();
}

class Utf8Glyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallFakePlatform();
    platform::Install<platform::Glyphs>(&glyphs);
    platform::Install<TextGraphics>(&gfx);
  }
  void TearDown() override {
    ResetText();
    platform::Install<TextGraphics>(nullptr);
  }
  // The screen after drawing text at (4, 30) with a new font of the face.
  std::vector<uint32_t> Drawn(const std::string& face, const std::string& text, int size, int type) {
    const int h = CreateFontToHandle(face.c_str(), size, 4, type, -1, -1, 0, -1, -1);
    EXPECT_GE(h, 0) << face;
    gfx.Clear(kBlack);
    EXPECT_EQ(DrawTextWithFont(4, 30, text.c_str(), kWhite, h, kBlack, 0), 0) << text;
    DeleteFontHandle(h);
    return gfx.screen.pixels;
  }
  // Draws text at (x, 30) clipped by the screen alone (not by the text's box,
  // which cuts what a glyph puts beyond its advance); returns the advance.
  int DrawUnclipped(FontRecord* f, int x, const std::string& text) {
    TextSurface surface;
    gfx.Lock(-1, LibRect{0, 0, gfx.kW, gfx.kH}, &surface);
    TextLayoutRequest r;
    r.font = f;
    r.x = x;
    r.y = 30;
    r.text = text.c_str();
    r.color = kWhite;
    r.target = &surface;
    r.clip = LibRect{0, 0, gfx.kW, gfx.kH};
    TextExtent e;
    return LayoutText(r, &e);
  }
  std::string GlyphShape(platform::Glyphs& service, platform::FontId font, uint32_t code) {
    platform::GlyphBitmap g;
    EXPECT_TRUE(service.Glyph(font, code, platform::GlyphFormat::Mono, &g)) << std::hex << code;
    return Shape(g);
  }
  platform::FontId HostFont(platform::Glyphs& service, const std::string& face, int size) {
    platform::FontRequest request;
    request.face = face;
    request.height = size;
    request.charSet = platform::kCharSetUnicode;
    const platform::FontId id = service.CreateFont(request);
    EXPECT_GE(id, 0) << face << " " << size;
    return id;
  }

  platform::FtGlyphs glyphs{platform::FindFontFile, platform::FindFallbackFile};
  testsupport::MemoryGraphics gfx;
};

}  // namespace

// A text Shift-JIS can hold draws alike in both encodings: the same glyphs at
// the same places, from the outline face and from the hand-drawn ones of the
// small sizes, plain, smoothed and edged.
TEST_F(Utf8Glyphs, BothEncodingsDrawTheSameGlyphsAtTheSamePlaces) {
  const char* const texts[] = {"START 0123 cp",  "ああ　しんじゃった", "ＲＥＡＤＹ！", "Привет мир",
                               "ΑΒΓΔ αβγδ",      "ｶﾀｶﾅ ﾃﾞｽ",         "①②③ ㈱ ℃",      "日本語の文字"};
  struct Style {
    int size, type;
  } const styles[] = {{20, 0}, {20, 2}, {20, 1}, {16, 0}, {10, 0}, {8, 0}};
  std::string sjisFace;
  ASSERT_TRUE(Utf8ToShiftJis(kGothic, &sjisFace));
  for (const char* text : texts) {
    std::string sjis;
    ASSERT_TRUE(Utf8ToShiftJis(text, &sjis)) << text;
    for (const Style& s : styles) {
      const std::vector<uint32_t> shiftJis = Drawn(sjisFace, sjis, s.size, s.type);
      std::vector<uint32_t> utf8;
      {
        testsupport::Utf8Strings chosen;
        utf8 = Drawn(kGothic, text, s.size, s.type);
      }
      const auto lit = std::count_if(utf8.begin(), utf8.end(), [](uint32_t p) { return p != kBlack; });
      EXPECT_GT(lit, 10) << text << " at " << s.size;
      EXPECT_TRUE(utf8 == shiftJis) << text << " at size " << s.size << " type " << s.type;
    }
  }
}

// A string of several scripts lays each glyph out as it lays it out alone at
// its pen position, and none of them is the face's box for what it lacks nor the
// mark of an invalid sequence.
TEST_F(Utf8Glyphs, AMixedStringDrawsEachGlyphAsItDrawsAlone) {
  testsupport::Utf8Strings utf8;
  const std::vector<uint32_t> codes = CodePoints(kMixed);
  for (const std::string& face : {kGothic, std::string(), std::string("DejaVu Sans")}) {
    for (int size : {20, 16, 10}) {
      const std::string name = "'" + face + "' at " + std::to_string(size);
      const int h = CreateFontToHandle(face.c_str(), size, 4, 0, -1, -1, 0, -1, -1);
      ASSERT_GE(h, 0) << name;
      FontRecord* f = FontFromHandle(h);
      gfx.Clear(kBlack);
      ASSERT_GT(DrawUnclipped(f, 4, kMixed), 0) << name;
      const std::vector<uint32_t> whole = gfx.screen.pixels;
      gfx.Clear(kBlack);
      int pen = 0;
      for (uint32_t code : codes) {
        std::string one;
        AppendUtf8(code, &one);
        pen += DrawUnclipped(f, 4 + pen, one);
        if (code == ' ') continue;
        const std::string shape = GlyphShape(glyphs, f->glyphFont, code);
        EXPECT_NE(shape, GlyphShape(glyphs, f->glyphFont, 0x0378)) << name << ": U+" << std::hex << code << " is a box";
        EXPECT_NE(shape, GlyphShape(glyphs, f->glyphFont, kReplacementCharacter)) << name << ": U+" << std::hex << code;
      }
      EXPECT_TRUE(gfx.screen.pixels == whole) << name;
      DeleteFontHandle(h);
    }
  }
}

// In UTF-8 a backslash is a backslash, drawn by a face that has one where the
// Japanese face has its yen sign; Shift-JIS keeps the yen sign.
TEST_F(Utf8Glyphs, ABackslashIsABackslash) {
  const platform::FontId dejaVu = HostFont(glyphs, "DejaVu Sans", 20);
  const platform::FontId gothic = HostFont(glyphs, kGothic, 20);
  const std::string backslash = GlyphShape(glyphs, dejaVu, '\\');
  EXPECT_EQ(GlyphShape(glyphs, gothic, '\\'), backslash);
  EXPECT_NE(GlyphShape(glyphs, gothic, 0xA5), backslash) << "the yen sign";
  platform::FontRequest request;
  ASSERT_TRUE(Utf8ToShiftJis(kGothic, &request.face));
  request.height = 20;
  request.charSet = platform::kCharSetShiftJis;
  const platform::FontId sjis = glyphs.CreateFont(request);
  ASSERT_GE(sjis, 0);
  EXPECT_NE(GlyphShape(glyphs, sjis, '\\'), backslash);
}

// The page finds its faces among those it carries, the desktop through
// fontconfig: for the game's face and for DejaVu Sans, at the outline and the
// hand-drawn sizes, both draw every character of a mixed string, the
// backslash and U+FFFD with the same glyphs, from the same fallback faces.
TEST_F(Utf8Glyphs, ThePageDrawsWhatTheDesktopDraws) {
  platform::FtGlyphs page{platform::FindPackedFontFile, platform::FindPackedFallbackFile};
  std::vector<uint32_t> codes = CodePoints(kMixed + "\\\uFFFD");
  for (const std::string& face : {kGothic, std::string("DejaVu Sans")}) {
    for (int size : {20, 16, 10}) {
      const platform::FontId onDesktop = HostFont(glyphs, face, size), onPage = HostFont(page, face, size);
      for (uint32_t code : codes) {
        EXPECT_EQ(GlyphShape(page, onPage, code), GlyphShape(glyphs, onDesktop, code))
            << face << " at " << size << ": U+" << std::hex << code;
      }
    }
  }
  for (uint32_t code : {0xE9u, 0x2014u, 0x20ACu, 0x3A9u, 0x3ADu, 0x41Fu, 0x65E5u, 0xFFFDu, 0x5Cu}) {
    int index = 0;
    const std::string desktop = platform::FindFallbackFile(code, &index), packed = platform::FindPackedFallbackFile(code, &index);
    ASSERT_FALSE(desktop.empty()) << std::hex << code;
    EXPECT_EQ(std::filesystem::canonical(desktop), std::filesystem::canonical(packed)) << std::hex << code;
  }
  int index = 0;
  EXPECT_EQ(platform::FindPackedFallbackFile(0x0378, &index), "") << "an unassigned code point";
}
