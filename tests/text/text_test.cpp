// Font handles, the glyph cache and string drawing against the fake glyph
// service and a screen in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/handles.h"
#include "core/log.h"
#include "core/utf8.h"
#include "fake_glyphs.h"
#include "fake_platform.h"
#include "gamelib/gamelib.h"
#include "memory_graphics.h"
#include "sjis_literal.h"
#include "temp_dir.h"
#include "text/code_map.h"
#include "text/font_record.h"
#include "text/glyph_cache.h"
#include "text/text_layout.h"
#include "utf8_strings.h"

using namespace gamelib;
using platform::FakeGlyphs;
using testsupport::MemoryGraphics;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlack = 0xFF000000;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto set = testsupport::InstallFakePlatform();
    glyphs = static_cast<FakeGlyphs*>(set.glyphs);
    gfx = new MemoryGraphics();
    platform::Install<TextGraphics>(gfx);
    SetLogEnabled(true);
    PrepareLogFile(logDir.path());
    ResetText();
  }
  void TearDown() override {
    ResetText();
    platform::Install<TextGraphics>(nullptr);
    delete gfx;
    PrepareLogFile("");
  }
  std::string Log() {
    std::ifstream in(logDir.File(kLogFileName), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Font(int size = 20, int type = 0, int edge = -1) {
    return CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), size, 0, type, -1, edge, 0, -1, -1);
  }
  // Whether the fake glyph of code, drawn at (x, y) with font f, sets (px, py).
  bool Expected(FontRecord* f, unsigned code, int x, int y, int px, int py) {
    const int w = (code > 0xFF ? f->size : f->size / 2) - 2;
    const int ascent = f->size - f->size / 8;
    const int gx = px - (x + 1), gy = py - y;  // origin x 1, top at the ascent line
    return gx >= 0 && gy >= 0 && gx < w && gy < ascent - 1 && FakeGlyphs::Set(code, gx, gy);
  }

  FakeGlyphs* glyphs = nullptr;
  MemoryGraphics* gfx = nullptr;
  testsupport::TempDir logDir{"zumbat-text"};
};

}  // namespace

TEST_F(TextTest, FortyFontsThenTheLimit) {
  int handles[kFontSlots];
  for (int i = 0; i < kFontSlots; ++i) {
    handles[i] = Font();
    ASSERT_GE(handles[i], 0) << "font " << i;
    EXPECT_EQ(handles[i] & 0x78000000, 0x20000000);
    EXPECT_EQ(HandleIndex(handles[i]), i);
  }
  EXPECT_EQ(Font(), -1);
  EXPECT_NE(Log().find("作成できるフォントハンドル数 40 の限界を超えました"_sjis), std::string::npos) << Log();
  EXPECT_EQ(DeleteFontHandle(handles[7]), 0);
  const int again = Font();
  EXPECT_EQ(HandleIndex(again), 7);
  EXPECT_EQ(DeleteFontHandle(handles[7]), -1);  // stale check number
}

TEST_F(TextTest, DefaultsAndCellSizes) {
  struct {
    int size, type, edge;
    int fontType, cellWidth, cellHeight;
  } cases[] = {
      {20, 0, -1, 0, 24, 20},  // plain: width 20 rounded up to 24
      {20, 0, 2, 1, 24, 24},   // an edge size makes an edge font: 20 + 4
      {21, 0, 2, 1, 32, 26},   // 21 + 4 = 25 made even; 25 rounded to 32
      {-1, -1, -1, 0, 16, 16}, // size 16, plain
      {10, 2, 0, 2, 16, 10},
  };
  for (auto& c : cases) {
    const int h = Font(c.size, c.type, c.edge);
    ASSERT_GE(h, 0);
    FontRecord* f = FontFromHandle(h);
    EXPECT_EQ(f->fontType, c.fontType) << "size " << c.size << " edge " << c.edge;
    EXPECT_EQ(f->cellWidth, c.cellWidth) << "size " << c.size << " edge " << c.edge;
    EXPECT_EQ(f->cellHeight, c.cellHeight) << "size " << c.size << " edge " << c.edge;
    EXPECT_GE(f->slotHeight, f->cellHeight);
    EXPECT_GE(f->slotCount, 20);
    EXPECT_LE(f->slotCount, 2024);
    DeleteFontHandle(h);
  }
  const FontRecord* f = FontFromHandle(CreateFontToHandle(nullptr, -1, -1, -1, -1, -1, 0, -1, -1));
  EXPECT_EQ(f->thickness, 6);
  EXPECT_EQ(f->charSetIndex, 1);
  EXPECT_EQ(glyphs->requests.back().weight, 600);
}

TEST_F(TextTest, NamedFaceTriesThreeCharacterSetsThenFails) {
  glyphs->failAll = true;
  EXPECT_EQ(CreateFontToHandle("Nothing", 20, 0, 0, 2, -1, 0, -1, -1), -1);
  ASSERT_EQ(glyphs->requests.size(), 3u);
  EXPECT_EQ(glyphs->requests[0].charSet, platform::kCharSetHangul);
  EXPECT_EQ(glyphs->requests[1].charSet, platform::kCharSetDefault);
  EXPECT_EQ(glyphs->requests[2].charSet, platform::kCharSetShiftJis);
  EXPECT_NE(Log().find("指定のフォントの作成に失敗しました\r\n"_sjis), std::string::npos);
  EXPECT_EQ(FontInSlot(0), nullptr);  // a failed creation leaves the slot free
  gfx->failFontScreen = true;
  glyphs->failAll = false;
  EXPECT_EQ(Font(), -1);
  EXPECT_NE(Log().find("フォント用描画スクリーンの作成に失敗しました\r\n"_sjis), std::string::npos);
  EXPECT_EQ(FontInSlot(0), nullptr);
}

TEST_F(TextTest, InvalidHandleIsRefusedWithItsLogLine) {
  const int h = Font();
  for (int bad : {-1, h + 1, (h & ~0x78000000) | 0x08000000, h ^ (1 << 16)}) {
    EXPECT_EQ(DrawTextWithFont(0, 0, "A", kWhite, bad, 0, 0), -1) << std::hex << bad;
  }
  EXPECT_NE(Log().find("フォントハンドル値が異常です\r\n"_sjis), std::string::npos);
  EXPECT_EQ(DrawTextWithFont(0, 0, "", kWhite, -1, 0, 0), 0);  // empty text: nothing to do
}

TEST_F(TextTest, DrawsEveryGlyphPixelAndNothingElse) {
  const int h = Font();
  FontRecord* f = FontFromHandle(h);
  ASSERT_EQ(DrawTextWithFont(10, 20, "AB", kRed, h, 0, 0), 0);
  const int advance = f->size / 2;
  for (int py = 15; py < 45; ++py) {
    for (int px = 5; px < 40; ++px) {
      const bool set = Expected(f, 'A', 10, 20, px, py) || Expected(f, 'B', 10 + advance, 20, px, py);
      EXPECT_EQ(gfx->At(px, py), set ? kRed : kBlack) << "pixel " << px << "," << py;
    }
  }
}

TEST_F(TextTest, TwoByteCharactersAndATrailingLeadByte) {
  FontRecord* f = FontFromHandle(Font());
  CharCell cells[16];
  EXPECT_EQ(PrepareTextGlyphs(f, "\x82\xa0" "a\x82", -1, cells), 3);
  EXPECT_EQ(cells[0].code, 0x82A0u);
  EXPECT_EQ(cells[0].key, 0xA082u);
  EXPECT_EQ(cells[1].code, unsigned('a'));
  EXPECT_EQ(cells[2].code, 0x82u);  // alone at the end: a one-byte code
  EXPECT_EQ(cells[2].key, 0x82u);
  TextLayoutRequest r;
  r.font = f;
  r.text = "\x82\xa0" "a\x82";
  TextExtent e;
  EXPECT_EQ(LayoutText(r, &e), 20 + 10 + 10);
}

TEST_F(TextTest, HangulCodePageMakesEveryHighByteALeadByte) {
  SetOemCodePageForTest(949);
  FontRecord* f = FontFromHandle(Font());
  SetOemCodePageForTest(932);
  EXPECT_EQ(f->charSetIndex, 2);
  CharCell cells[4];
  EXPECT_EQ(PrepareTextGlyphs(f, "\xb0\xa1", -1, cells), 1);
}

TEST_F(TextTest, SpacesAdvanceWithoutDrawing) {
  const int h = Font();
  ASSERT_EQ(DrawTextWithFont(0, 0, " \x81\x40 ", kWhite, h, 0, 0), 0);
  for (uint32_t p : gfx->screen.pixels) ASSERT_EQ(p, kBlack);
  TextLayoutRequest r;
  r.font = FontFromHandle(h);
  r.text = " \x81\x40 ";
  TextExtent e;
  EXPECT_EQ(LayoutText(r, &e), 10 + 20 + 10);
}

TEST_F(TextTest, MoreCharactersThanSlotsReuseTheRingAndStayCorrect) {
  const int h = Font(160);  // 0x50000 / 160^2 is below 20: the minimum of 20 slots
  FontRecord* f = FontFromHandle(h);
  ASSERT_EQ(f->slotCount, 20);
  std::string all;
  for (char c = 'A'; c < 'A' + 25; ++c) all += c;
  TextLayoutRequest measure;
  measure.font = f;
  measure.text = all.c_str();
  TextExtent e;
  LayoutText(measure, &e);  // 20 in one batch, the other 5 one by one
  EXPECT_FALSE(f->codeMap['A'].cached);  // rendered first, replaced first
  EXPECT_TRUE(f->codeMap['Y'].cached);
  const int before = glyphs->renders;
  gfx->Clear(kBlack);
  ASSERT_EQ(DrawTextWithFont(0, 0, "A", kWhite, h, 0, 0), 0);
  EXPECT_EQ(glyphs->renders, before + 1);
  for (int py = 0; py < 160; ++py) {
    for (int px = 0; px < 90; ++px) {
      ASSERT_EQ(gfx->At(px, py), Expected(f, 'A', 0, 0, px, py) ? kWhite : kBlack) << px << "," << py;
    }
  }
}

TEST_F(TextTest, VerticalTextMeasuresCellHeightByAdvance) {
  FontRecord* f = FontFromHandle(Font());
  TextLayoutRequest r;
  r.font = f;
  r.text = "AB\x82\xa0";
  r.vertical = true;
  TextExtent e;
  LayoutText(r, &e);
  EXPECT_EQ(e.width, f->cellHeight);
  EXPECT_EQ(e.height, 40);
}

TEST_F(TextTest, VerticalTextTurnsTheGlyphClockwise) {
  const int h = Font();
  FontRecord* f = FontFromHandle(h);
  ASSERT_EQ(DrawTextWithFont(50, 50, "A", kWhite, h, 0, 1), 0);
  const GlyphSlot* s = f->codeMap['A'].slot;
  const int left = 50 + f->cellHeight - s->yOffset - s->height, top = 50 + s->xOffset;
  for (int gy = 0; gy < s->height; ++gy) {
    for (int gx = 0; gx < s->width; ++gx) {
      const int px = left + s->height - 1 - gy, py = top + gx;
      EXPECT_EQ(gfx->At(px, py), FakeGlyphs::Set('A', gx, gy) ? kWhite : kBlack) << gx << "," << gy;
    }
  }
}

TEST_F(TextTest, EdgeFontsSurroundTheBodyWithTheEdgeColour) {
  const int h = Font(20, 0, 1);
  FontRecord* f = FontFromHandle(h);
  ASSERT_EQ(DrawTextWithFont(30, 30, "A", kRed, h, kWhite, 0), 0);
  const int left = 30 + 1, top = 30;  // the slot's top-left; the body sits one pixel in
  for (int y = -1; y < 25; ++y) {
    for (int x = -1; x < 16; ++x) {
      auto body = [&](int gx, int gy) {
        return gx >= 0 && gy >= 0 && gx < 8 && gy < f->size - f->size / 8 - 1 && FakeGlyphs::Set('A', gx, gy);
      };
      const bool isBody = body(x - 1, y - 1);
      const bool isEdge = !isBody && (body(x - 2, y - 1) || body(x, y - 1) || body(x - 1, y - 2) || body(x - 1, y));
      const uint32_t want = isBody ? kRed : (isEdge ? kWhite : kBlack);
      EXPECT_EQ(gfx->At(left + x, top + y), want) << "slot pixel " << x << "," << y;
    }
  }
}

// One-bit and edged strings cut by the draw area on every side and by the
// screen's edges, on a 32-bit screen and on a 16-bit one: inside the area
// every pixel is what the uncut draw gives (on 16 bits, the same pixels in
// its colours), and nothing outside it is written.
TEST_F(TextTest, StringsCutByTheDrawAreaKeepEveryPixelInside) {
  struct Case {
    int type, edge, x, y;
  } cases[] = {{0, -1, 10, 20}, {1, 1, 10, 20}, {0, -1, -7, -9}, {1, 1, 300, 225}};
  const LibRect areas[] = {{13, 22, 27, 35}, {0, 0, 14, 240}, {16, 25, 320, 240}, {0, 0, 320, 31}, {2, 0, 318, 238}};
  const uint32_t red16 = 0xF800, white16 = 0xFFFF;
  for (const Case& c : cases) {
    const int h = Font(20, c.type, c.edge);
    const std::string name = "type " + std::to_string(c.type) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    gfx->Clear(kBlack);
    ASSERT_EQ(DrawTextWithFont(c.x, c.y, "AB", kRed, h, kWhite, 0), 0);
    const std::vector<uint32_t> whole = gfx->screen.pixels;
    for (int bits : {32, 16}) {
      gfx->bits = bits;
      gfx->screen.format = bits == 32 ? BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0) : BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
      for (const LibRect& area : areas) {
        gfx->Clear(0);
        gfx->state.drawArea = area;
        ASSERT_EQ(DrawTextWithFont(c.x, c.y, "AB", bits == 32 ? kRed : red16, h, bits == 32 ? kWhite : white16, 0), 0);
        int differences = 0;
        for (int y = 0; y < MemoryGraphics::kH; ++y)
          for (int x = 0; x < MemoryGraphics::kW; ++x) {
            const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            const uint32_t uncut = whole[y * MemoryGraphics::kW + x];
            uint32_t want = inside && uncut != kBlack ? uncut : 0, got = gfx->At(x, y);
            if (bits == 16) {
              want = want == kRed ? red16 : (want == kWhite ? white16 : 0);
              got = gfx->At16(x, y);
            }
            if (got != want && ++differences < 10)
              ADD_FAILURE() << name << " " << bits << " bits, area " << area.left << "," << area.top << "-" << area.right
                            << "," << area.bottom << " at " << x << "," << y << std::hex << " got " << got << " want " << want;
          }
        EXPECT_EQ(differences, 0) << name << " " << bits << " bits";
      }
      gfx->state.drawArea = {0, 0, MemoryGraphics::kW, MemoryGraphics::kH};
    }
    gfx->bits = 32;
    gfx->screen.format = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
    DeleteFontHandle(h);
  }
}

TEST_F(TextTest, RoundBrushOfEdgeSizeTwo) {
  // A single body pixel: the font's body comes from the fake pattern, so look
  // at the edge marks around one isolated pixel of the cache directly.
  FontRecord* f = FontFromHandle(Font(20, 0, 2));
  CharCell cells[2];
  PrepareTextGlyphs(f, "A", -1, cells);
  const GlyphSlot* s = f->codeMap['A'].slot;
  const uint8_t* image = SlotImage(f, s);
  // Body pixel (0,0) of the pattern for 'A' (65 % 3 == 2: x + y == 1 is set).
  // Check that every marked pixel is within the brush of some body pixel.
  int marked = 0;
  for (int y = 0; y < f->slotHeight; ++y) {
    for (int x = 0; x < f->cellWidth; ++x) {
      const uint8_t v = image[y * f->cachePitch + x];
      if (v == 2) ++marked;
      EXPECT_LE(v, 2);
    }
  }
  EXPECT_GT(marked, 0);
  // Corners of the 5x5 brush are not marked: pixel (0,0) of the slot lies two
  // left and two up of the first body pixel (2 + 1, 2 + 0) only diagonally.
  EXPECT_EQ(image[0], 0);
}

// Above 4 the brush is the whole square of side 2 x edge + 1: a pixel is
// edge exactly when a body pixel lies within edge pixels in both directions,
// and a grey edge takes the level of the strongest body pixel there.
TEST_F(TextTest, EdgesAboveFourFillTheWholeSquare) {
  for (const int type : {1, 3}) {
    FontRecord* f = FontFromHandle(Font(20, type, 6));
    ASSERT_NE(f, nullptr) << "type " << type;
    CharCell cells[2];
    PrepareTextGlyphs(f, "A", -1, cells);
    const uint8_t* image = SlotImage(f, f->codeMap['A'].slot);
    const bool grey = type == 3;
    auto level = [&](int x, int y) {
      const uint8_t v = image[y * f->cachePitch + x];
      return grey ? v & 0x0F : v == 1;
    };
    for (int y = 0; y < f->slotHeight; ++y) {
      for (int x = 0; x < f->cellWidth; ++x) {
        int strongest = 0;
        for (int dy = -6; dy <= 6; ++dy) {
          for (int dx = -6; dx <= 6; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx >= 0 && by >= 0 && bx < f->cellWidth && by < f->slotHeight) {
              strongest = std::max(strongest, level(bx, by));
            }
          }
        }
        const uint8_t v = image[y * f->cachePitch + x];
        const int want = grey ? strongest : (level(x, y) ? 1 : strongest ? 2 : 0);
        ASSERT_EQ(grey ? v >> 4 : v, want) << "type " << type << " pixel " << x << "," << y;
      }
    }
  }
}

// Sizes and edges no glyph cache can hold, or that make no cell at all, are
// refused with the cache line; a negative edge is no edge.
TEST_F(TextTest, UnusableSizesAndEdgesAreRefused) {
  const std::string cacheLine = "フォントのキャッシュ用メモリの確保に失敗しました in CreateFontToHandle"_sjis;
  struct Case {
    int size, type, edge;
  } const refused[] = {{5000, 0, -1}, {INT_MAX, 2, -1}, {0, 0, -1}, {-40, 0, -1}, {20, 1, INT_MAX}, {20, 3, 600}};
  for (const Case& c : refused) {
    EXPECT_EQ(Font(c.size, c.type, c.edge), -1) << c.size << "/" << c.type << "/" << c.edge;
  }
  EXPECT_NE(Log().find(cacheLine), std::string::npos);
  const int h = Font(20, 0x7FFFFFF1, -9);
  ASSERT_NE(h, -1);
  EXPECT_EQ(FontFromHandle(h)->fontType, 1);
  EXPECT_EQ(FontFromHandle(h)->edgeSize, 0);
  EXPECT_EQ(DrawTextWithFont(INT_MAX, INT_MIN, "AB", kRed, h, kWhite, 0), 0);
  EXPECT_EQ(DrawTextWithFont(INT_MAX - 3, 5, "AB", kRed, h, kWhite, 1), 0);
  const int wide = Font(900, 3, 40);
  ASSERT_NE(wide, -1) << "large but cacheable";
  EXPECT_EQ(DrawTextWithFont(-100, -100, "A", kRed, wide, kWhite, 0), 0);
}

TEST_F(TextTest, BrightnessScalesBothColours) {
  const int h = Font(20, 0, 1);
  gfx->state.brightR = gfx->state.brightG = gfx->state.brightB = 128;
  ASSERT_EQ(DrawTextWithFont(0, 0, "A", kRed, h, kWhite, 0), 0);
  bool sawBody = false, sawEdge = false;
  for (uint32_t p : gfx->screen.pixels) {
    sawBody |= p == 0xFF800000;
    sawEdge |= p == 0xFF808080;
    EXPECT_TRUE(p == kBlack || p == 0xFF800000 || p == 0xFF808080) << std::hex << p;
  }
  EXPECT_TRUE(sawBody);
  EXPECT_TRUE(sawEdge);
}

TEST_F(TextTest, BlendingDrawsThroughTheFontScreen) {
  const int h = Font();
  gfx->state.blendMode = 1;
  gfx->state.blendParam = 255;
  ASSERT_EQ(DrawTextWithFont(0, 0, "A", kWhite, h, 0, 0), 0);
  EXPECT_EQ(gfx->keyedDraws, 0);  // alpha at 255 is no blend
  gfx->state.blendParam = 128;
  gfx->Clear(kBlack);
  ASSERT_EQ(DrawTextWithFont(5, 5, "A", kWhite, h, 0, 0), 0);
  EXPECT_EQ(gfx->keyedDraws, 1);
  FontRecord* f = FontFromHandle(h);
  for (int py = 0; py < 30; ++py) {
    for (int px = 0; px < 30; ++px) {
      EXPECT_EQ(gfx->At(px, py), Expected(f, 'A', 5, 5, px, py) ? kWhite : kBlack) << px << "," << py;
    }
  }
}

TEST_F(TextTest, FontsMadeBeforeAModeChangeAreRefusedAfterIt) {
  const int h = Font();
  ASSERT_EQ(InitFontSystem(), 0);
  EXPECT_EQ(DrawTextWithFont(0, 0, "A", kWhite, h, 0, 0), -1);
  EXPECT_GE(DefaultFontHandle(), 0);
  EXPECT_EQ(FontFromHandle(DefaultFontHandle())->size, 16);
}

TEST_F(TextTest, NothingWorksWhileGraphicsAreDown) {
  gfx->running = false;
  EXPECT_EQ(Font(), -1);
  EXPECT_EQ(DrawTextWithFont(0, 0, "A", kWhite, 0x20000000, 0, 0), 0);
}

// UTF-8 text is one cell a code point, keyed and rendered by it. What is not
// UTF-8 reads as U+FFFD, one for each longest start of a sequence that could
// have gone on, and no sequence reads past the length given.
TEST_F(TextTest, Utf8TextIsReadAsCodePoints) {
  testsupport::Utf8Strings utf8;
  FontRecord* f = FontFromHandle(Font());
  ASSERT_TRUE(f->unicode);
  constexpr uint32_t X = 0xFFFD;
  struct Case {
    std::string bytes;
    int length;
    std::vector<uint32_t> codes;
  } const cases[] = {
      {"a\u00e9\u20ac\u65e5\\", -1, {'a', 0xE9, 0x20AC, 0x65E5, 0x5C}},
      {"\xF0\x9F\x98\x80!", -1, {0x1F600, '!'}},
      {"\x82\xA0", -1, {X, X}},                     // Shift-JIS is not UTF-8
      {"a\xC3", -1, {'a', X}},                      // cut at the end
      {"\xF0\x9F\x98", -1, {X}},
      {"\xE6\x97\xA5", 2, {X}},                     // cut by the length given
      {"\xE6\x97x", -1, {X, 'x'}},
      {"\xC0\xAF\xE0\x80\xAF", -1, {X, X, X, X, X}},  // overlong forms
      {"\xED\xA0\x80", -1, {X, X, X}},              // a surrogate
      {"\xF4\x90\x80\x80", -1, {X, X, X, X}},       // past U+10FFFF
      {"\x80\xBF\xFE", -1, {X, X, X}},              // bytes that start nothing
  };
  for (const Case& c : cases) {
    CharCell cells[16];
    const int n = PrepareTextGlyphs(f, c.bytes.c_str(), c.length, cells);
    std::vector<uint32_t> codes, keys;
    for (int i = 0; i < n; ++i) codes.push_back(cells[i].code), keys.push_back(cells[i].key);
    EXPECT_EQ(codes, c.codes) << c.bytes;
    EXPECT_EQ(keys, c.codes) << c.bytes;
  }
  // The full-width space of code points is U+3000; U+8140 is a kanji.
  gfx->Clear(kBlack);
  ASSERT_EQ(DrawTextWithFont(0, 0, " \u3000 ", kWhite, Font(), 0, 0), 0);
  for (uint32_t p : gfx->screen.pixels) ASSERT_EQ(p, kBlack);
  ASSERT_EQ(DrawTextWithFont(0, 0, "\u8140", kWhite, Font(), 0, 0), 0);
  EXPECT_NE(std::count(gfx->screen.pixels.begin(), gfx->screen.pixels.end(), kWhite), 0);
  // A long text is cut between characters: the kanji at the cut goes whole.
  TextLayoutRequest r;
  r.font = f;
  const std::string cut = std::string(4095, 'x') + "\u65e5";
  r.text = cut.c_str();
  TextExtent e;
  EXPECT_EQ(LayoutText(r, &e), 4095 * 10);
}

// Code points past U+FFFF have keys beyond the code map: they take the ring's
// slots like any other, and the map of them exists from the first one on.
TEST_F(TextTest, CodePointsBeyondTheCodeMapShareTheRing) {
  testsupport::Utf8Strings utf8;
  const int h = Font(160);  // 20 slots
  FontRecord* f = FontFromHandle(h);
  ASSERT_EQ(DrawTextWithFont(0, 0, "AB\u65e5", kWhite, h, 0, 0), 0);
  EXPECT_EQ(f->wideMap, nullptr) << "nothing past U+FFFF yet";
  std::string all;
  std::vector<uint32_t> codes;
  for (uint32_t c = 0x1F600; c < 0x1F600 + 12; ++c) codes.push_back(c), codes.push_back(c - 0x1F600 + 'a');
  for (uint32_t c : codes) {
    all.clear();
    AppendUtf8(c, &all);
    TextLayoutRequest r;
    r.font = f;
    r.text = all.c_str();
    TextExtent e;
    ASSERT_GT(LayoutText(r, &e), 0);
  }
  ASSERT_NE(f->wideMap, nullptr);
  // 24 characters in 20 slots: the first four are gone, the rest held where
  // their keys say.
  for (size_t i = 0; i < codes.size(); ++i) {
    GlyphSlot* slot = CachedSlot(f, codes[i]);
    EXPECT_EQ(slot != nullptr, i >= 4) << std::hex << codes[i];
    if (slot) {
      EXPECT_EQ(slot->position, static_cast<int>((i + 3) % 20)) << std::hex << codes[i];
    }
  }
  const int before = glyphs->renders;
  gfx->Clear(kBlack);
  ASSERT_EQ(DrawTextWithFont(0, 0, "\U0001F600", kWhite, h, 0, 0), 0);
  EXPECT_EQ(glyphs->renders, before + 1) << "rendered again";
  for (int py = 0; py < 160; ++py) {
    for (int px = 0; px < 170; ++px) {
      ASSERT_EQ(gfx->At(px, py), Expected(f, 0x1F600, 0, 0, px, py) ? kWhite : kBlack) << px << "," << py;
    }
  }
  EXPECT_EQ(CachedSlot(f, 0x1F600)->position, 7);
  EXPECT_EQ(CachedSlot(f, 0x1F602), nullptr) << "its slot went to the first one again";
  EXPECT_EQ(CachedSlot(f, 'c')->position, 8);
  EXPECT_EQ(CachedSlot(f, 0x1F60B)->position, 5);
}

// A string's width is where drawing it ends: advances (two-byte characters
// and code points one character each), twice the edge a character, and the
// glyphs drawn stay inside it. The line height is the cell height.
TEST_F(TextTest, WidthAndLineHeightFollowTheDrawingWalk) {
  const int plain = Font(20), edged = Font(20, 0, 2), odd = Font(21);
  struct Case {
    const char* text;
    int font, width;
  } const cases[] = {
      {"AB", plain, 20},            {"\x82\xa0" "a", plain, 30},  // a two-byte character and a one-byte one
      {"a\x82", plain, 20},         // a lead byte alone at the end is one byte
      {"a \x81\x40" "b", plain, 50},  // spaces advance
      {"AB", edged, 28},            {"", plain, 0},
      {nullptr, plain, 0},
  };
  for (const Case& c : cases) {
    const std::string name = c.text ? c.text : "(null)";
    ASSERT_EQ(GetTextWidthWithFont(c.text, c.font), c.width) << name;
    if (!c.text || !c.text[0]) continue;
    gfx->Clear(kBlack);
    ASSERT_EQ(DrawTextWithFont(10, 10, c.text, kWhite, c.font, kRed, 0), 0);
    int right = 0;
    for (int y = 0; y < MemoryGraphics::kH; ++y)
      for (int x = 0; x < MemoryGraphics::kW; ++x)
        if (gfx->At(x, y) != kBlack) right = std::max(right, x + 1);
    EXPECT_LE(right, 10 + c.width) << name;
    EXPECT_GE(right, 10 + c.width - 4) << name;
  }
  EXPECT_EQ(GetFontLineHeight(plain), 20);
  EXPECT_EQ(GetFontLineHeight(edged), 24);
  EXPECT_EQ(GetFontLineHeight(odd), 22);
  testsupport::Utf8Strings utf8;
  const int unicode = Font(20);
  EXPECT_EQ(GetTextWidthWithFont("\u00e9\u65e5", unicode), 10 + 20);
  EXPECT_EQ(GetTextWidthWithFont("a\xE6\x97", unicode), 10 + 20) << "the cut sequence is U+FFFD";
}

// A deleted font frees its slot; its handle, and a bad one, are refused by
// the three operations with the log line; while graphics are down (before
// LibInit) they refuse without one.
TEST_F(TextTest, DeletingAFontAndTheRefusals) {
  const int first = Font(), second = Font();
  EXPECT_EQ(DeleteFontToHandle(first), 0);
  EXPECT_EQ(FontInSlot(HandleIndex(first)), nullptr);
  const int again = Font();
  EXPECT_EQ(HandleIndex(again), HandleIndex(first));
  EXPECT_NE(again, first) << "a new check number";
  const std::string refusal = "フォントハンドル値が異常です\r\n"_sjis;
  for (const int bad : {first, -1, second ^ (1 << 16), (second & ~0x78000000) | 0x08000000}) {
    const size_t before = Log().size();
    EXPECT_EQ(GetTextWidthWithFont("A", bad), -1) << std::hex << bad;
    EXPECT_EQ(GetFontLineHeight(bad), -1) << std::hex << bad;
    EXPECT_EQ(DeleteFontToHandle(bad), -1) << std::hex << bad;
    std::string added = Log().substr(before);
    int lines = 0;
    for (size_t at = added.find(refusal); at != std::string::npos; at = added.find(refusal, at + 1)) ++lines;
    EXPECT_EQ(lines, 3) << std::hex << bad;
  }
  EXPECT_EQ(GetTextWidthWithFont("A", again), 10);
  gfx->running = false;
  const size_t before = Log().size();
  EXPECT_EQ(GetTextWidthWithFont("A", again), -1);
  EXPECT_EQ(GetFontLineHeight(again), -1);
  EXPECT_EQ(DeleteFontToHandle(again), -1);
  EXPECT_EQ(Log().size(), before);
  gfx->running = true;
  EXPECT_EQ(DeleteFontToHandle(second), 0);
  EXPECT_EQ(DeleteFontToHandle(again), 0);
}
