// MEMIMG records, views, fill, clear and conversion.
#include <gtest/gtest.h>

#include "graphics/color.h"
#include "graphics/memimg.h"

using namespace gamelib;

namespace {

TEST(MemImgRecord, PitchBytesAndMarker) {
  struct Case {
    // In every case the row's byte length is rounded up to a multiple of 16. Width 10 at 2 bytes
    // is 20 bytes, giving pitch 32; at 4 bytes it is 40, giving 48; width 17 at 1 byte gives 32.
    int width, kind, palette, alpha, bytes, pitch;
  } cases[] = {{10, 0, 0, 0, 2, 32}, {10, 0, 0, 1, 4, 48}, {10, 1, 0, 0, 4, 48}, {10, 1, 1, 0, 1, 16},
               {17, 2, 0, 0, 1, 32}, {8, 3, 0, 0, 2, 16},  {8, 3, 0, 1, 2, 16}};
  for (const Case& c : cases) {
    MEMIMG m{};
    ASSERT_EQ(0, MemImgCreate(&m, c.width, 2, c.kind, 0, c.palette, c.alpha, 1)) << c.kind;
    EXPECT_EQ(c.bytes, MemImgPixelBytes(m.kind, m.paletteFlag, m.alphaFlag)) << "kind " << c.kind;
    EXPECT_EQ(c.pitch, m.pitch) << "kind " << c.kind << " width " << c.width;
    // pitchShift is the log2 of the pitch when the pitch is 16 or 32, and -1 for 48.
    EXPECT_EQ(c.pitch == 16 ? 4 : (c.pitch == 32 ? 5 : -1), m.pitchShift);
    // MemImgCreate refuses a record still marked initialised. MemImgFree clears that mark, so the
    // same record can be created again on the next pass.
    EXPECT_EQ(-1, MemImgCreate(&m, c.width, 2, c.kind, 0, c.palette, c.alpha, 1)) << "a live record is refused";
    MemImgFree(&m);
    EXPECT_EQ(0u, m.initialised);
  }
  MEMIMG bad{};
  // A zero width and kind 7 are both refused.
  EXPECT_EQ(-1, MemImgCreate(&bad, 0, 4, 1, 0, 0, 0, 0));
  EXPECT_EQ(-1, MemImgCreate(&bad, 4, 4, 7, 0, 0, 0, 0));
}

TEST(MemImgRecord, FormatPresets) {
  // The arguments are kind, alpha flag and palette flag. With alpha, kind 0 becomes a 32-bit
  // format whose alpha mask is 0xFF0000, and the palette flag gives an 8-bit format.
  EXPECT_EQ(0xF800u, MemImgFormat(0, 0, 0)->RedMask);
  EXPECT_EQ(0xFF0000u, MemImgFormat(0, 1, 0)->AlphaMask);
  EXPECT_EQ(32, MemImgFormat(0, 1, 0)->ColorBitDepth);
  EXPECT_EQ(0xFF000000u, MemImgFormat(1, 0, 0)->SpareMask);
  EXPECT_EQ(0xFF000000u, MemImgFormat(1, 1, 0)->AlphaMask);
  EXPECT_EQ(8, MemImgFormat(1, 0, 1)->ColorBitDepth);
  EXPECT_EQ(0xFFFFu, MemImgFormat(3, 0, 0)->GreenMask);
}

TEST(MemImgView, SharesPixelsAndDropsThePartialRunTable) {
  MEMIMG whole{}, view{}, dst{};
  ASSERT_EQ(0, MemImgCreate(&whole, 8, 8, 0, 0, 0, 0, 1));
  MemImgUpdateTables(&whole);
  // The view starts at column 2, row 3 of a 2-byte-per-pixel image, so its pixels begin 4 bytes
  // into row 3. Its run table is marked invalid although the parent's tables were just built.
  ASSERT_EQ(0, MemImgMakeView(&view, &whole, 2, 3, 4, 4));
  EXPECT_EQ(MemImgRow(&whole, 3) + 4, view.pixels);
  EXPECT_EQ(0, view.runTableValid);
  ASSERT_EQ(0, MemImgCreate(&dst, 4, 4, 0, 0, 0, 0, 0));
  MemImgClear(&dst, nullptr, 0x1234);
  MemImgDrawState st;
  st.area = LibRect{0, 0, 4, 4};
  // The second argument is drawn into the first. dst lands at (1,1) in the view, which is (3,4) in
  // whole, so column 3 of row 4 takes 0x1234 while column 2 stays 0.
  MemImgDraw(&view, &dst, 1, 1, 0, st);
  EXPECT_EQ(0x1234, reinterpret_cast<uint16_t*>(MemImgRow(&whole, 4))[3]);
  EXPECT_EQ(0, reinterpret_cast<uint16_t*>(MemImgRow(&whole, 4))[2]);
  // An origin at column 8 of an 8-wide image is refused.
  EXPECT_EQ(-1, MemImgMakeView(&view, &whole, 8, 0, 2, 2));
  MemImgFree(&view);  // a view frees nothing
  EXPECT_EQ(0x1234, reinterpret_cast<uint16_t*>(MemImgRow(&whole, 4))[3]);
  MemImgFree(&whole);
  MemImgFree(&dst);
}

TEST(MemImgFill, ModesAndBrightness) {
  // Brightness scales each field by its byte over 256. With 0x80, 5:6:5 white becomes red 15,
  // green 31 and blue 15, which is 0x7BEF. The 32-bit half blend gives 255 * 128 / 256 = 127
  // (0x7F). The add blend clamps 0xC8 + 0x64 = 300 to 0xFF.
  struct Case {
    const char* name;
    int kind, mode, p;
    uint32_t brightness, before, color, expected;
  } cases[] = {
      {"plain", 0, 0, 0, 0xFFFFFF, 0x0000, 0xF800, 0xF800},
      {"16-bit brightness scales each field", 0, 0, 0, 0x808080, 0x0000, 0xFFFF, 0x7BEF},
      {"16-bit half uses the signed product", 0, 1, 128, 0xFFFFFF, 0x0000, 0xF800, 0x7800},
      {"32-bit half", 1, 1, 128, 0xFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F},
      {"add", 1, 2, 255, 0xFFFFFF, 0xFF0000C8, 0xFF000064, 0xFF0000FF},
      {"parameter 0 draws nothing", 1, 1, 0, 0xFFFFFF, 0xFF123456, 0xFFFFFFFF, 0xFF123456},
  };
  for (const Case& c : cases) {
    MEMIMG m{};
    ASSERT_EQ(0, MemImgCreate(&m, 3, 2, c.kind, 0, 0, 0, 0));
    MemImgClear(&m, nullptr, c.before);
    MemImgDrawState st;
    // The area covers only columns 1 and 2: column 2 shows the result, and column 0 must keep its
    // cleared value.
    st.area = LibRect{1, 0, 3, 2};
    st.blendMode = c.mode;
    st.blendParam = c.p;
    st.brightness = c.brightness;
    MemImgFill(&m, nullptr, c.color, st);
    const uint32_t got = c.kind == 0 ? reinterpret_cast<uint16_t*>(MemImgRow(&m, 1))[2]
                                     : reinterpret_cast<uint32_t*>(MemImgRow(&m, 1))[2];
    const uint32_t outside = c.kind == 0 ? reinterpret_cast<uint16_t*>(MemImgRow(&m, 1))[0]
                                         : reinterpret_cast<uint32_t*>(MemImgRow(&m, 1))[0];
    EXPECT_EQ(c.expected, got) << c.name << std::hex << " got " << got;
    EXPECT_EQ(c.before, outside) << c.name << ": the draw area bounds the fill";
    MemImgFree(&m);
  }
}

// A plain fill is written in blocks with a tail: every span length and
// start covers exactly its pixels.
TEST(MemImgFill, PlainFillCoversExactlyTheSpan) {
  int failures = 0;
  for (int kind = 0; kind < 2; ++kind) {
    MEMIMG m{};
    ASSERT_EQ(0, MemImgCreate(&m, 90, 1, kind, 0, 0, 0, 0));
    MemImgDrawState st;
    st.area = LibRect{0, 0, 90, 1};
    const uint32_t color = kind == 0 ? 0x1234u : 0xFF123456u, background = kind == 0 ? 0xFFFFu : 0xFF000000u;
    // Starts 0 to 3 with widths 1 to 80 cover every alignment and tail length. All 90 pixels are
    // checked, so a write past either end of the span is caught.
    for (int left = 0; left < 4; ++left)
      for (int width = 1; width <= 80; ++width) {
        MemImgClear(&m, nullptr, background);
        const LibRect r{left, 0, left + width, 1};
        MemImgFill(&m, &r, color, st);
        for (int x = 0; x < 90; ++x) {
          const uint32_t got = kind == 0 ? reinterpret_cast<uint16_t*>(MemImgRow(&m, 0))[x]
                                         : reinterpret_cast<uint32_t*>(MemImgRow(&m, 0))[x];
          const uint32_t want = x >= left && x < left + width ? color : background;
          // Only the first nine mismatches are reported, while failures keeps the full count.
          if (got != want && ++failures < 10)
            ADD_FAILURE() << "kind " << kind << " span " << left << "+" << width << " at " << x << std::hex << " got "
                          << got;
        }
      }
    MemImgFree(&m);
  }
  EXPECT_EQ(0, failures);
}

TEST(MemImgConvert, WidensNarrowsAndCopies) {
  MEMIMG m{};
  ASSERT_EQ(0, MemImgCreate(&m, 2, 1, 0, 0, 0, 0, 0));
  reinterpret_cast<uint16_t*>(MemImgRow(&m, 0))[0] = 0xF800;
  reinterpret_cast<uint16_t*>(MemImgRow(&m, 0))[1] = 0x0410;  // green 32 of 63, blue 16 of 31
  uint32_t out32[2] = {};
  const ColorFormat x888 = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
  // The destination pitch is 8 bytes, two 32-bit pixels. Here widening scales to the full range,
  // not just shifting: red 31 becomes 0xFF, green 32 becomes 129 and blue 16 becomes 131.
  MemImgConvert(&m, out32, 8, x888, LibRect{0, 0, 2, 1});
  EXPECT_EQ(0xFFFF0000u, out32[0]);
  EXPECT_EQ(0xFF000000u | (32 * 255 / 63) << 8 | (16 * 255 / 31), out32[1]);
  uint16_t out555[2] = {};
  // Narrowing to 5:5:5 drops green's low bit, so 32 of 63 becomes 16 of 31. It also sets the spare
  // top bit.
  MemImgConvert(&m, out555, 4, BuildColorFormat(16, 0x7C00, 0x03E0, 0x001F, 0), LibRect{0, 0, 2, 1});
  EXPECT_EQ(0xFC00, out555[0]);  // the spare bit is set
  EXPECT_EQ(0x8000 | (16 << 5) | 16, out555[1]);
  uint16_t same[2] = {};
  // When the target matches the source format, the raw pixel values are copied unchanged.
  MemImgConvert(&m, same, 4, BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0), LibRect{0, 0, 2, 1});
  EXPECT_EQ(0x0410, same[1]);
  MemImgFree(&m);
}

}  // namespace
