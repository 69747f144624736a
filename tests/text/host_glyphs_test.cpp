// The host glyph service (FreeType and fontconfig) and the game's strings
// drawn through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "fontconfig/font_match.h"
#include "freetype/ft_glyphs.h"
#include "gamelib/gamelib.h"
#include "iconv/char_codes.h"
#include "iconv/sjis_text.h"
#include "language_texts.h"
#include "lib/log_capture.h"
#include "memory_graphics.h"
#include "platform/services.h"
#include "sjis_literal.h"
#include "text/font_record.h"
#include "text/glyph_cache.h"

using namespace gamelib;

namespace {

// Each test starts from fresh fakes, with the real FreeType glyph service and an in-memory
// graphics target installed over them, so that whatever is drawn lands in gfx where the test can
// read it.
class HostGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallFakePlatform();
    // These two are installed after the fake set, so the real glyph service and the memory target
    // are the ones in place during the test.
    platform::Install<platform::Glyphs>(&glyphs);
    platform::Install<TextGraphics>(&gfx);
  }
  void TearDown() override {
    // Text state is reset and the memory target is uninstalled here, so the installed pointer does
    // not outlive gfx when the fixture is destroyed.
    ResetText();
    platform::Install<TextGraphics>(nullptr);
  }
  // FindFontFile is the function this service uses to turn a face name into a font file.
  platform::FtGlyphs glyphs{platform::FindFontFile};
  testsupport::MemoryGraphics gfx;
};

}  // namespace

TEST_F(HostGlyphs, TheGamesFaceFindsAJapaneseGothicFont) {
  int index = 0;
  const std::string file = platform::FindFontFile("ＭＳゴシック", 400, false, &index);
  ASSERT_FALSE(file.empty());
  // canonical follows symlinks, so the check matches the file a link actually points at, whatever
  // the link itself is named.
  const std::string real = std::filesystem::canonical(file).string();
  EXPECT_NE(real.find("ipag"), std::string::npos) << real;
  platform::FontRequest request;
  // The face is given here in Shift-JIS, the way the game passes it; the lookup above used the
  // UTF-8 spelling of the same name.
  request.face = "ＭＳゴシック"_sjis;
  request.height = 20;
  const platform::FontId id = glyphs.CreateFont(request);
  ASSERT_GE(id, 0);
  const platform::FontMetrics m = glyphs.Metrics(id);
  EXPECT_EQ(m.height, 20);
  // An ascent strictly between 12 and 20 leaves room for the glyph both above and below the
  // baseline inside the 20-pixel cell.
  EXPECT_GT(m.ascent, 12);
  EXPECT_LT(m.ascent, 20);
  // A full-width glyph is as wide as the font is tall.
  EXPECT_EQ(m.maxCharWidth, 20);
  platform::GlyphBitmap a;
  ASSERT_TRUE(glyphs.Glyph(id, 0x82A0, platform::GlyphFormat::Mono, &a));  // "あ"
  EXPECT_GT(a.blackBoxX, 10);
  EXPECT_GT(a.blackBoxY, 10);
  EXPECT_EQ(a.cellIncX, 20);
  // Rows of the one-bit image are padded to a multiple of four bytes.
  EXPECT_EQ(a.pitch % 4, 0);
  int set = 0;
  // Counts the set bits of the one-bit image. More than 30 inked pixels shows that a real shape
  // was drawn.
  for (uint8_t b : a.bits) set += __builtin_popcount(b);
  EXPECT_GT(set, 30);
  platform::GlyphBitmap s;
  ASSERT_TRUE(glyphs.Glyph(id, 'S', platform::GlyphFormat::Gray16, &s));
  EXPECT_EQ(s.cellIncX, 10);  // half width
  int maxLevel = 0;
  for (uint8_t b : s.bits) maxLevel = b > maxLevel ? b : maxLevel;
  // Gray16 levels run from 0 to 16, so a fully covered pixel reads exactly 16.
  EXPECT_EQ(maxLevel, 16);
}

// A face name that no installed face answers to is not refused: fontconfig's
// nearest installed face stands in (one with Japanese characters, as for no
// name) and nothing is logged. Only a font that no face can be made for, as
// one of size 0, is refused with its line.
TEST_F(HostGlyphs, AnUnknownFaceGetsTheNearestFaceAndOnlySizeZeroIsRefused) {
  testsupport::TempDir dir;
  // The log goes to this folder's AppLog.txt, so the file holds only what this test caused to be
  // logged.
  testsupport::PrepareTestLog(dir.path());
  const std::string log = dir.File("AppLog.txt");
  int index = 0;
  // The lookup falls back to a nearest face rather than returning no file.
  EXPECT_FALSE(platform::FindFontFile("No Face Has This Name", 400, false, &index).empty());
  const int unknown = CreateFontToHandle("No Face Has This Name", 20, 4, 0, -1, -1, 0, -1, -1);
  ASSERT_GE(unknown, 0);
  gfx.Clear(0xFF000000);
  // The draw returns 0 and must light more than 40 white pixels on the black screen, which shows
  // both glyphs came from the nearest face.
  ASSERT_EQ(DrawTextWithFont(4, 4, "A\x82\xa0", 0xFFFFFFFF, unknown, 0, 0), 0);  // "A" and "あ"
  EXPECT_GT(std::count(gfx.screen.pixels.begin(), gfx.screen.pixels.end(), 0xFFFFFFFFu), 40);
  EXPECT_EQ(testsupport::ReadFileBytes(log), "");
  // Size 0 is refused both without a face name and with the game's face. The log then holds two
  // lines, compared with their stamps stripped.
  EXPECT_EQ(CreateFontToHandle(nullptr, 0, 4, 0, -1, -1, 0, -1, -1), -1);
  EXPECT_EQ(CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), 0, 4, 0, -1, -1, 0, -1, -1), -1);
  EXPECT_EQ(testsupport::WithoutStamps(testsupport::ReadFileBytes(log)),
            "フォントの作成に失敗しました\r\n指定のフォントの作成に失敗しました\r\n"_sjis);
  DeleteFontHandle(unknown);
}

// A glyph's shape: its black box, where it stands and its levels.
std::string Shape(const platform::GlyphBitmap& g) {
  std::ostringstream s;
  s << g.originX << "," << g.originY << " " << g.blackBoxX << "x" << g.blackBoxY << "\n";
  for (int y = 0; y < g.blackBoxY; ++y) {
    // Each pixel is read as one byte, so this helper only suits Gray16 images. As an example, a
    // 3x2 glyph at origin 1,9 prints as "1,9 3x2" followed by rows such as "#.#".
    for (int x = 0; x < g.blackBoxX; ++x) s << (g.bits[static_cast<size_t>(y) * g.pitch + x] ? '#' : '.');
    s << '\n';
  }
  return s.str();
}

TEST_F(HostGlyphs, SmallSizesOfTheGamesFaceAreCrispBitmapsWithADistinctShapeEach) {
  // Both sizes, 8 and 10, are checked for whole-pixel glyphs, matching one-bit images and a
  // distinct shape for each character.
  for (int size : {8, 10}) {
    platform::FontRequest request;
    request.face = "ＭＳゴシック"_sjis;
    request.height = size;
    const platform::FontId id = glyphs.CreateFont(request);
    ASSERT_GE(id, 0);
    const platform::FontMetrics m = glyphs.Metrics(id);
    EXPECT_EQ(m.height, size);
    EXPECT_EQ(m.maxCharWidth, size) << "full width";
    // Maps each Shape text to the first character that produced it, so two characters drawn alike
    // are caught.
    std::map<std::string, char> shapes;
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
      std::ostringstream named;
      named << "'" << c << "' at size " << size;
      const std::string what = named.str();
      platform::GlyphBitmap g, mono;
      ASSERT_TRUE(glyphs.Glyph(id, static_cast<unsigned char>(c), platform::GlyphFormat::Gray16, &g)) << what;
      ASSERT_TRUE(glyphs.Glyph(id, static_cast<unsigned char>(c), platform::GlyphFormat::Mono, &mono)) << what;
      // Half the size: 4 pixels at size 8 and 5 at size 10.
      EXPECT_EQ(g.cellIncX, size / 2) << what << ": half width";
      // Whole pixels only, inside the half-width cell.
      int inked = 0;
      for (int y = 0; y < g.blackBoxY; ++y) {
        for (int x = 0; x < g.blackBoxX; ++x) {
          const uint8_t level = g.bits[static_cast<size_t>(y) * g.pitch + x];
          EXPECT_TRUE(level == 0 || level == 16) << what << ": level " << int(level) << "\n" << Shape(g);
          // The one-bit image packs eight pixels into each byte, leftmost pixel in the highest
          // bit. For example, x=10 reads byte 1, bit 5 (a shift of 7-2).
          const bool bit = (mono.bits[static_cast<size_t>(y) * mono.pitch + x / 8] >> (7 - x % 8)) & 1;
          // Both formats must ink exactly the same pixels.
          EXPECT_EQ(level == 16, bit) << what << ": the one-bit glyph differs at " << x << "," << y;
          inked += level == 16;
        }
      }
      // More than three inked pixels rules out a blank or nearly blank glyph.
      EXPECT_GT(inked, 3) << what;
      EXPECT_GE(g.originX, 0) << what;
      // The black box must start at or after the pen and end within the glyph's advance.
      EXPECT_LE(g.originX + g.blackBoxX, g.cellIncX) << what;
      // Vertically the box must stay between the ascent line and the descent line, which lies
      // ascent minus height from the baseline.
      EXPECT_LE(g.originY, m.ascent) << what;
      EXPECT_GE(g.originY - g.blackBoxY, m.ascent - m.height) << what;
      // If the shape is already in the map, emplace leaves the map unchanged and returns the
      // earlier entry; that entry's character names the clash.
      const auto [at, fresh] = shapes.emplace(Shape(g), c);
      EXPECT_TRUE(fresh) << what << " looks like '" << at->second << "':\n" << Shape(g);
    }
    platform::GlyphBitmap a;
    ASSERT_TRUE(glyphs.Glyph(id, 0x82A0, platform::GlyphFormat::Gray16, &a));  // "あ"
    // The full-width character advances by the whole size, and its levels must also be only 0 or
    // 16.
    EXPECT_EQ(a.cellIncX, size);
    for (uint8_t level : a.bits) EXPECT_TRUE(level == 0 || level == 16) << "あ at size " << size;
  }
}

TEST_F(HostGlyphs, CodesConvertFromTheirCodePages) {
  // Covers single-byte and double-byte Shift-JIS, half-width katakana, and a code from the Hangul
  // code page.
  EXPECT_EQ(platform::CodeToUnicode('A', platform::kCharSetShiftJis), 0x41u);
  EXPECT_EQ(platform::CodeToUnicode(0x82A0, platform::kCharSetShiftJis), 0x3042u);
  EXPECT_EQ(platform::CodeToUnicode(0x8140, platform::kCharSetShiftJis), 0x3000u);
  EXPECT_EQ(platform::CodeToUnicode(0xB1, platform::kCharSetShiftJis), 0xFF71u);  // half-width katakana
  EXPECT_EQ(platform::CodeToUnicode(0xB0A1, platform::kCharSetHangul), 0xAC00u);
  // Shift-JIS to the JIS rows and columns of the hand-drawn faces.
  const struct {
    // Each row gives a Shift-JIS code and the code expected from each JIS table, such as 0x8140
    // giving 0x2121. A 0 is expected where the table gives no code; 'A' gets 0 from both tables.
    unsigned int code, jis0208, jis0201;
  } jis[] = {{0x8140, 0x2121, 0}, {0x82A0, 0x2422, 0}, {0x889F, 0x3021, 0}, {0x9FFC, 0x5E7E, 0},
             {0xE040, 0x5F21, 0}, {0xEAA4, 0x7426, 0}, {0xB1, 0, 0xB1},      {'A', 0, 0},
             {0x817F, 0, 0}};
  for (const auto& j : jis) {
    EXPECT_EQ(platform::BitmapCodeOf(j.code, platform::kCharSetShiftJis, platform::BitmapCodes::Jis0208), j.jis0208)
        << std::hex << j.code;
    EXPECT_EQ(platform::BitmapCodeOf(j.code, platform::kCharSetShiftJis, platform::BitmapCodes::Jis0201), j.jis0201)
        << std::hex << j.code;
  }
  // Converts the Shift-JIS face name back into its UTF-8 bytes.
  EXPECT_EQ(platform::ShiftJisToUtf8("ＭＳゴシック"_sjis), "\xef\xbc\xad\xef\xbc\xb3\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf");
}

// Each of the game's strings drawn with the game's fonts shows exactly the
// glyphs the service renders, each at its pen position.
TEST_F(HostGlyphs, TheGamesStringsDrawTheServicesGlyphs) {
  struct Case {
    std::string text;
    int size;
  } cases[] = {{"START", 20}, {"ＲＥＡＤＹ"_sjis, 40}, {"ああ　しんじゃった"_sjis, 20}, {"1234 cp", 10}, {"RETRY", 8}};
  for (const Case& c : cases) {
    const int h = CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), c.size, 0, 0, -1, -1, 0, -1, -1);
    ASSERT_GE(h, 0);
    FontRecord* f = FontFromHandle(h);
    gfx.Clear(0xFF000000);
    ASSERT_EQ(DrawTextWithFont(4, 30, c.text.c_str(), 0xFFFFFFFF, h, 0, 0), 0);
    // The expected picture starts all black, and each glyph's inked pixels are then set to white.
    std::vector<uint32_t> want(gfx.screen.pixels.size(), 0xFF000000);
    CharCell cells[64];
    // Splits the string into cells the same way the library does for drawing; each cell's code is
    // then asked of the glyph service directly.
    const int n = PrepareTextGlyphs(f, c.text.c_str(), -1, cells);
    int pen = 0;
    for (int i = 0; i < n; ++i) {
      platform::GlyphBitmap g;
      ASSERT_TRUE(glyphs.Glyph(f->glyphFont, cells[i].code, platform::GlyphFormat::Mono, &g));
      // Codes 0x20 and 0x8140 are treated as blank: their bitmaps are skipped and only the pen
      // moves.
      const bool blank = cells[i].code == 0x20 || cells[i].code == 0x8140;
      for (int y = 0; !blank && y < g.blackBoxY; ++y) {
        for (int x = 0; x < g.blackBoxX; ++x) {
          // Across, the pixel sits at 4 plus the pen plus the glyph's left offset. Down, it sits
          // at 30 plus the ascent minus the glyph's top, so with ascent 17 and originY 14 the
          // first row lands at y 33.
          const int px = 4 + pen + g.originX + x, py = 30 + f->ascent - g.originY + y;
          if (g.bits[y * g.pitch + x / 8] & (0x80 >> (x % 8))) want[py * gfx.kW + px] = 0xFFFFFFFF;
        }
      }
      // The pen advances by each glyph's cell width, with no extra spacing.
      pen += g.cellIncX;
    }
    int differences = 0, lit = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      differences += want[i] != gfx.screen.pixels[i];
      lit += gfx.screen.pixels[i] == 0xFFFFFFFF;
    }
    EXPECT_EQ(differences, 0) << c.text;
    // Zero differences alone would also pass for an empty picture; more than 10 lit pixels shows
    // that something was drawn.
    EXPECT_GT(lit, 10) << c.text;
    DeleteFontHandle(h);
  }
}

// Smoothed strings, plain and edged, with glyphs pulled together so that
// their partly covered pixels overlap, across and down, on a 32-bit screen
// and on a 16-bit one (whose font screen holds 5:6:5 colour with alpha in
// bits 16-23): the font screen holds, pixel for pixel, each glyph's edge
// then body mixed in turn over what is there, at coverage c of 16
// ((colour c + there (16 - c)) / 16 a channel at 0-255, alpha 255 c / 16),
// and at full coverage the colour, opaque.
TEST_F(HostGlyphs, SmoothedGlyphsMixTheirPartlyCoveredPixels) {
  // type and edge are passed to CreateFontToHandle, spacing overrides the font's own, bits chooses
  // the screen depth, and vertical draws the string downward.
  struct Case {
    int type, edge, spacing, bits;
    bool vertical;
  } cases[] = {{2, -1, 0, 32, false}, {2, -1, -4, 32, false}, {3, 2, -3, 32, false}, {3, 2, -3, 32, true},
               {2, -1, -4, 16, false}, {3, 2, -3, 16, false},  {2, -1, -4, 16, true}};
  const char* text = "TOP 5 ZUMBAT 0123 WAVY";
  // Works out the expected blend at coverage c out of 16. Each channel is widened to 0-255, mixed,
  // then narrowed to its field width. For example, at c=8 full red over black gives 127, which
  // becomes 15 in a 5-bit field, with alpha 127.
  auto mix = [](const ColorFormat& f, uint32_t there, uint32_t colour, int c) {
    if (c >= 16) return colour | f.AlphaMask | f.SpareMask;
    uint32_t v = f.SpareMask | (255u * c / 16) << f.AlphaShift;
    const struct {
      uint32_t mask;
      int shift, width;
    } fields[] = {{f.RedMask, f.RedShift, f.RedWidth}, {f.GreenMask, f.GreenShift, f.GreenWidth},
                  {f.BlueMask, f.BlueShift, f.BlueWidth}};
    for (const auto& field : fields) {
      // Widens a field to the 0-255 range: a 5-bit value of 31 becomes 255, and 16 becomes 131.
      auto level = [&field](uint32_t p) { return ((p & field.mask) >> field.shift) * 255 / ((1u << field.width) - 1); };
      v |= ((level(colour) * c + level(there) * (16 - c)) / 16 >> (8 - field.width)) << field.shift;
    }
    return v;
  };
  for (const Case& c : cases) {
    const bool deep = c.bits == 32;
    gfx.bits = c.bits;
    gfx.screen.format = deep ? BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0) : BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    gfx.alphaFormat = deep ? BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
                           : BuildColorFormat(32, 0xF800, 0x07E0, 0x001F, 0xFF0000);
    // The body and edge colours are written in the screen's own colour fields, so mix can read
    // them through the same masks.
    const uint32_t body = deep ? 0xFFE08020 : 0xE104, edge = deep ? 0xFF2040A0 : 0x2214;
    const std::string name = "type " + std::to_string(c.type) + " spacing " + std::to_string(c.spacing) + " " +
                             std::to_string(c.bits) + " bits" + (c.vertical ? " vertical" : "");
    const int h = CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), 20, 0, c.type, -1, c.edge, 0, -1, -1);
    ASSERT_GE(h, 0);
    FontRecord* f = FontFromHandle(h);
    // Spacing is set directly on the font record after it is created. Negative values pull glyphs
    // into one another's pixels.
    f->spacing = c.spacing;
    ASSERT_EQ(DrawTextWithFont(3, 40, text, body, h, edge, c.vertical ? 1 : 0), 0);
    // The check is against the font's own screen buffer in gfx, which the library draws into, not
    // the main screen.
    const testsupport::MemoryGraphics::Buffer& screen = gfx.graphs.at(f->fontScreen);
    const ColorFormat& format = screen.format;
    // A value of 0 marks a pixel that nothing has covered yet; twice relies on this.
    std::vector<uint32_t> want(screen.pixels.size(), 0);
    CharCell cells[64];
    const int n = PrepareTextGlyphs(f, text, -1, cells);
    // The string's box: its final pen position along, the cell height
    // across, cut to the font screen.
    int length = 0;
    for (int i = 0; i < n; ++i) {
      // After drawing, each cell must already have its glyph cached in a slot.
      ASSERT_NE(f->codeMap[cells[i].key].slot, nullptr);
      length += f->codeMap[cells[i].key].slot->advance + f->spacing;
    }
    // For vertical text the box is swapped: the cell height runs across and the string length runs
    // down.
    const int width = std::min(c.vertical ? f->cellHeight : length, screen.w);
    const int height = std::min(c.vertical ? length : f->cellHeight, screen.h);
    int pen = 0, partial = 0, twice = 0;
    for (int i = 0; i < n; ++i) {
      const GlyphSlot* slot = f->codeMap[cells[i].key].slot;
      const uint8_t* image = SlotImage(f, slot);
      // Only the part of the slot image inside the slot height and the cell width is read.
      for (int gy = 0; gy < slot->height && gy < f->slotHeight; ++gy)
        for (int gx = 0; gx < slot->width && gx < f->cellWidth; ++gx) {
          // The high four bits hold the edge coverage and the low four hold the body coverage. A
          // nonzero value n means coverage n+1, so 0x3F is edge 4 and body 16.
          const uint8_t v = image[gy * f->cachePitch + gx];
          // Down the screen a glyph is turned a quarter turn clockwise.
          const int x = c.vertical ? f->cellHeight - slot->yOffset - 1 - gy : pen + slot->xOffset + gx;
          // Glyph column gx runs down the screen from the pen. For example, glyph row 0 with
          // yOffset 2 in a 20-pixel cell lands in column 17.
          const int y = c.vertical ? pen + slot->xOffset + gx : slot->yOffset + gy;
          if (!v || x < 0 || y < 0 || x >= width || y >= height) continue;
          uint32_t& p = want[static_cast<size_t>(y) * screen.w + x];
          // A pixel that already holds colour is counted here, showing that glyphs overlap.
          twice += p != 0;
          // The edge is mixed first and the body over it, so that where both cover a pixel the
          // body ends on top.
          if (v >> 4) p = mix(format, p, edge, (v >> 4) + 1);
          if (v & 0x0F) p = mix(format, p, body, (v & 0x0F) + 1);
          const uint32_t alpha = (p & format.AlphaMask) >> format.AlphaShift;
          // Counts pixels left partly transparent once both mixes are done.
          partial += alpha != 0 && alpha != 0xFF;
        }
      pen += slot->advance + f->spacing;
    }
    // More than 100 such pixels shows smoothing took place. With negative spacing, more than 10
    // overlaps show that glyphs shared pixels.
    EXPECT_GT(partial, 100) << name;
    if (c.spacing < 0) {
      EXPECT_GT(twice, 10) << name;
    }
    int differences = 0;
    for (size_t i = 0; i < want.size(); ++i)
      if (want[i] != screen.pixels[i] && ++differences < 10)
        ADD_FAILURE() << name << " at " << i % screen.w << "," << i / screen.w << std::hex << " got "
                      << screen.pixels[i] << " want " << want[i];
    EXPECT_EQ(differences, 0) << name;
    DeleteFontHandle(h);
  }
}

namespace {

// Collects lit pixels together with their bounding box. The box starts inverted, so the first Add
// sets all four sides.
struct Ink {
  std::vector<std::pair<int, int>> pixels;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right and bottom exclusive
  void Add(int x, int y) {
    pixels.emplace_back(x, y);
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  }
  bool Meets(const Ink& other) const {
    // Two boxes meet only when they overlap on both axes. Because right and bottom are exclusive,
    // a box with right 10 next to one with left 10 does not meet it.
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  std::string Box() const {
    std::ostringstream box;
    box << "(" << left << "," << top << ")-(" << right << "," << bottom << ")";
    return box.str();
  }
};

// The pixels a string lights drawn at (x, y), from the service's glyphs and
// wherever they fall: a string that runs off the picture has pixels outside it.
// A shadow adds the same pixels one right and one down.
Ink InkOf(platform::FtGlyphs& glyphs, int font, int x, int y, const char* text, bool shadow = false) {
  FontRecord* f = FontFromHandle(font);
  CharCell cells[256];
  const int n = PrepareTextGlyphs(f, text, -1, cells);
  Ink ink;
  int pen = 0;
  for (int i = 0; i < n; ++i) {
    platform::GlyphBitmap g;
    // A code the service has no glyph for adds no pixels and does not move the pen either.
    if (!glyphs.Glyph(f->glyphFont, cells[i].code, platform::GlyphFormat::Mono, &g)) continue;
    for (int gy = 0; gy < g.blackBoxY; ++gy) {
      for (int gx = 0; gx < g.blackBoxX; ++gx) {
        if (!(g.bits[gy * g.pitch + gx / 8] & (0x80 >> (gx % 8)))) continue;
        // This uses the same placement the library draws with: across, the pen plus the glyph's
        // origin; down, the ascent minus the glyph's top.
        const int px = x + pen + g.originX + gx, py = y + f->ascent - g.originY + gy;
        ink.Add(px, py);
        // The shadow copy can repeat a pixel that is already listed, so pixels may appear twice
        // and any counting must remove duplicates.
        if (shadow) ink.Add(px + 1, py + 1);
      }
    }
    pen += g.cellIncX;
  }
  return ink;
}

}  // namespace

// Every text that depends on the language, drawn with the game's face at its
// place in each language, stays inside the 320x240 picture and clear of what
// stands next to it: a game-over line of its second line, a results label of
// the figures below it and of the speed meter at the top right.
TEST_F(HostGlyphs, EveryWordedTextFitsAtItsPlace) {
  const int font10 = CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), 10, 0, 0, -1, -1, 0, -1, -1);
  const int font20 = CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), 20, 0, 0, -1, -1, 0, -1, -1);
  ASSERT_GE(font10, 0);
  ASSERT_GE(font20, 0);
  // The speed meter is the box from (240,0) to (320,70), right and bottom exclusive, built from
  // its two corner pixels.
  const Ink meter = [] {
    Ink box;
    box.Add(240, 0);
    box.Add(319, 69);
    return box;
  }();
  struct Drawn {
    std::string what;
    Ink ink;
    std::vector<std::pair<std::string, Ink>> neighbours;
  };
  for (const Language language : {Language::English, Language::Japanese}) {
    const std::string name = language == Language::English ? "English " : "Japanese ";
    std::vector<Drawn> drawn;
    // Records the ink of one text and checks that the library lights exactly those pixels. The
    // returned reference stays valid only until the next push_back into drawn.
    auto place = [&](const std::string& what, int font, const PlacedText& text, bool shadow) -> Drawn& {
      std::ostringstream named;
      named << name << what << " '" << text.text << "'";
      drawn.push_back({named.str(), InkOf(glyphs, font, text.x, text.y, text.text, shadow), {}});
      // Drawn by the library, the string lights exactly these pixels.
      gfx.Clear(0xFF000000);
      // For a shadowed text, the same white text is first drawn one pixel right and one down, so
      // both copies count as lit.
      if (shadow) DrawTextWithFont(text.x + 1, text.y + 1, text.text, 0xFFFFFFFF, font, 0, 0);
      EXPECT_EQ(DrawTextWithFont(text.x, text.y, text.text, 0xFFFFFFFF, font, 0, 0), 0) << drawn.back().what;
      int lit = 0;
      for (int y = 0; y < gfx.kH; ++y)
        for (int x = 0; x < gfx.kW; ++x) lit += gfx.At(x, y) == 0xFFFFFFFF;
      std::set<std::pair<int, int>> inside;
      for (const auto& [x, y] : drawn.back().ink.pixels)
        if (x >= 0 && y >= 0 && x < gfx.kW && y < gfx.kH) inside.insert({x, y});
      EXPECT_EQ(lit, static_cast<int>(inside.size())) << drawn.back().what;
      return drawn.back();
    };
    for (int kind = 0; kind < GameOverKinds; ++kind) {
      const GameOverLines& lines = GameOverLinesOf(language, kind);
      Drawn& first = place("game-over line", font10, lines.lines[0], false);
      // A kind whose second text is null has only one line and no neighbour to keep clear of.
      if (!lines.lines[1].text) continue;
      // The second line's ink is worked out separately, so the first line can be checked against
      // it before the second line is placed.
      const Ink second = InkOf(glyphs, font10, lines.lines[1].x, lines.lines[1].y, lines.lines[1].text);
      first.neighbours.push_back({"its second line", second});
      place("game-over line", font10, lines.lines[1], false);
    }
    for (int item = 0; item < HelpLineCount; ++item) place("help line", font10, HelpLineOf(language, item), false);
    for (const TallyLabel label : {TopSpeedLabel, BrakeLabel, FinalScoreLabel}) {
      const PlacedText& text = TallyLabelOf(language, label);
      Drawn& d = place("results label", font20, text, true);
      // The figures are modelled by the string "-0123456789 kmcp", drawn shadowed at x 160, one
      // 20-pixel line below the label.
      d.neighbours.push_back({"the figures below it", InkOf(glyphs, font20, 160, text.y + 20, "-0123456789 kmcp", true)});
      d.neighbours.push_back({"the speed meter", meter});
    }
    for (const Drawn& d : drawn) {
      EXPECT_FALSE(d.ink.pixels.empty()) << d.what;
      // The ink must lie within 0-320 across and 0-240 down, with right and bottom exclusive.
      EXPECT_TRUE(d.ink.left >= 0 && d.ink.top >= 0 && d.ink.right <= 320 && d.ink.bottom <= 240)
          << d.what << " leaves the picture: its ink spans " << d.ink.Box();
      for (const auto& [neighbour, ink] : d.neighbours) {
        // Each text is checked against every neighbour recorded for it, and the message names both
        // boxes.
        EXPECT_FALSE(d.ink.Meets(ink)) << d.what << " at " << d.ink.Box() << " overlaps " << neighbour << " at "
                                       << ink.Box();
      }
    }
  }
  DeleteFontHandle(font10);
  DeleteFontHandle(font20);
}
