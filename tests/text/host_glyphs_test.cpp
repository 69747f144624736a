// The host glyph service (FreeType and fontconfig) and the game's strings
// drawn through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_platform.h"
#include "gamelib/gamelib.h"
#include "memory_graphics.h"
#include "platform/services.h"
#include "sdl/ft_glyphs.h"
#include "text/font_record.h"
#include "text/glyph_cache.h"

using namespace gamelib;

namespace {

class HostGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallFakePlatform();
    platform::ServiceSet set;
    set.glyphs = &glyphs;
    platform::InstallServices(set);
    InstallTextGraphics(&gfx);
  }
  void TearDown() override {
    for (int i = 0; i < kFontSlots; ++i) {
      if (FontRecord* f = FontInSlot(i)) DeleteFontHandle(0x20000000 | (f->check << 16) | i);
    }
    InstallTextGraphics(nullptr);
  }
  platform::FtGlyphs glyphs;
  testsupport::MemoryGraphics gfx;
};

}  // namespace

TEST_F(HostGlyphs, TheGamesFaceFindsAJapaneseGothicFont) {
  int index = 0;
  const std::string file = platform::FindFontFile("ＭＳゴシック", 400, false, &index);
  ASSERT_FALSE(file.empty());
  const std::string real = std::filesystem::canonical(file).string();
  EXPECT_NE(real.find("ipag"), std::string::npos) << real;
  platform::FontRequest request;
  request.face = "ＭＳゴシック";
  request.height = 20;
  const platform::FontId id = glyphs.CreateFont(request);
  ASSERT_GE(id, 0);
  const platform::FontMetrics m = glyphs.Metrics(id);
  EXPECT_EQ(m.height, 20);
  EXPECT_GT(m.ascent, 12);
  EXPECT_LT(m.ascent, 20);
  EXPECT_EQ(m.maxCharWidth, 20);
  platform::GlyphBitmap a;
  ASSERT_TRUE(glyphs.Glyph(id, 0x82A0, platform::GlyphFormat::Mono, &a));  // "あ"
  EXPECT_GT(a.blackBoxX, 10);
  EXPECT_GT(a.blackBoxY, 10);
  EXPECT_EQ(a.cellIncX, 20);
  EXPECT_EQ(a.pitch % 4, 0);
  int set = 0;
  for (uint8_t b : a.bits) set += __builtin_popcount(b);
  EXPECT_GT(set, 30);
  platform::GlyphBitmap s;
  ASSERT_TRUE(glyphs.Glyph(id, 'S', platform::GlyphFormat::Gray16, &s));
  EXPECT_EQ(s.cellIncX, 10);  // half width
  int maxLevel = 0;
  for (uint8_t b : s.bits) maxLevel = b > maxLevel ? b : maxLevel;
  EXPECT_EQ(maxLevel, 16);
}

TEST_F(HostGlyphs, CodesConvertFromTheirCodePages) {
  EXPECT_EQ(platform::CodeToUnicode('A', platform::kCharSetShiftJis), 0x41u);
  EXPECT_EQ(platform::CodeToUnicode(0x82A0, platform::kCharSetShiftJis), 0x3042u);
  EXPECT_EQ(platform::CodeToUnicode(0x8140, platform::kCharSetShiftJis), 0x3000u);
  EXPECT_EQ(platform::CodeToUnicode(0xB1, platform::kCharSetShiftJis), 0xFF71u);  // half-width katakana
  EXPECT_EQ(platform::CodeToUnicode(0xB0A1, platform::kCharSetHangul), 0xAC00u);
  EXPECT_EQ(platform::ShiftJisToUtf8("ＭＳゴシック"), "\xef\xbc\xad\xef\xbc\xb3\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf");
}

// Each of the game's strings drawn with the game's fonts shows exactly the
// glyphs the service renders, each at its pen position.
TEST_F(HostGlyphs, TheGamesStringsDrawTheServicesGlyphs) {
  struct Case {
    const char* text;
    int size;
  } cases[] = {{"START", 20}, {"ＲＥＡＤＹ", 40}, {"ああ　しんじゃった", 20}, {"1234 cp", 10}, {"RETRY", 8}};
  for (const Case& c : cases) {
    const int h = CreateFontToHandle("ＭＳゴシック", c.size, 0, 0, -1, -1, 0, -1, -1);
    ASSERT_GE(h, 0);
    FontRecord* f = FontFromHandle(h);
    gfx.Clear(0xFF000000);
    ASSERT_EQ(DrawTextWithFont(4, 30, c.text, 0xFFFFFFFF, h, 0, 0), 0);
    std::vector<uint32_t> want(gfx.screen.pixels.size(), 0xFF000000);
    CharCell cells[64];
    const int n = PrepareTextGlyphs(f, c.text, -1, cells);
    int pen = 0;
    for (int i = 0; i < n; ++i) {
      platform::GlyphBitmap g;
      ASSERT_TRUE(glyphs.Glyph(f->glyphFont, CellCode(cells[i]), platform::GlyphFormat::Mono, &g));
      const bool blank = CellCode(cells[i]) == 0x20 || CellCode(cells[i]) == 0x8140;
      for (int y = 0; !blank && y < g.blackBoxY; ++y) {
        for (int x = 0; x < g.blackBoxX; ++x) {
          const int px = 4 + pen + g.originX + x, py = 30 + f->ascent - g.originY + y;
          if (g.bits[y * g.pitch + x / 8] & (0x80 >> (x % 8))) want[py * gfx.kW + px] = 0xFFFFFFFF;
        }
      }
      pen += g.cellIncX;
    }
    int differences = 0, lit = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      differences += want[i] != gfx.screen.pixels[i];
      lit += gfx.screen.pixels[i] == 0xFFFFFFFF;
    }
    EXPECT_EQ(differences, 0) << c.text;
    EXPECT_GT(lit, 10) << c.text;
    DeleteFontHandle(h);
  }
}
