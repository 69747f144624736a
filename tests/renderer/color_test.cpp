// Colour values: building, taking apart, converting, the nearest palette entry.
#include <gtest/gtest.h>

#include "graphics/color.h"

using namespace gamelib;

namespace {

TEST(ColorValue, ForFormat) {
  // The 5:5:5 format leaves its top bit unused, so it shows up in SpareMask. ColorForFormat sets
  // spare bits, so 5:5:5 green is 0x8000 | 0x03E0 = 0x83E0 and 32-bit black without alpha is
  // 0xFF000000.
  const ColorFormat rgb565 = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
  const ColorFormat rgb555 = BuildColorFormat(16, 0x7C00, 0x03E0, 0x001F, 0);
  const ColorFormat x888 = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
  const ColorFormat a888 = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  struct Case {
    const char* name;
    const ColorFormat* f;
    int r, g, b, a;
    uint32_t expected;
  } cases[] = {
      {"5:6:5 green", &rgb565, 0, 255, 0, 0, 0x07E0},  {"5:6:5 white", &rgb565, 255, 255, 255, 0, 0xFFFF},
      {"5:5:5 green", &rgb555, 0, 255, 0, 0, 0x83E0},  {"32-bit black has the spare byte", &x888, 0, 0, 0, 0, 0xFF000000},
      {"only the low byte counts", &rgb565, 256, 0, 0, 0, 0x0000},
      {"alpha when the format has it", &a888, 1, 2, 3, 0x80, 0x80010203},
  };
  // Only each channel's low byte is packed, so red 256 gives 0 and does not spill into green.
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ColorForFormat(*c.f, c.r, c.g, c.b, c.a)) << c.name;
  EXPECT_EQ(0x8000u, rgb555.SpareMask);
  EXPECT_EQ(0u, rgb565.SpareMask);
  EXPECT_EQ(0u, a888.SpareMask);
}

TEST(ColorValue, SplitScalesEachChannel) {
  const ColorFormat rgb565 = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
  int r, g, b;
  // Channels widen as value * 255 / max, truncated: red 31 gives 255, green 32 of 63 gives 129,
  // blue 1 of 31 gives 8.
  ASSERT_EQ(0, SplitColor(rgb565, (31u << 11) | (32u << 5) | 1u, &r, &g, &b));
  EXPECT_EQ(255, r);
  EXPECT_EQ(129, g);
  EXPECT_EQ(8, b);
  ColorFormat pal = BuildColorFormat(8, 0, 0, 0, 0);
  pal.Palette[9][0] = 1;
  pal.Palette[9][1] = 2;
  pal.Palette[9][2] = 3;
  // Palette slots 0, 1 and 2 hold blue, green and red, so entry 9 yields red 3 and blue 1. Index
  // 256 is past the 256-entry table and returns -1.
  ASSERT_EQ(0, SplitColor(pal, 9, &r, &g, &b));
  EXPECT_EQ(3, r);
  EXPECT_EQ(1, b);
  EXPECT_EQ(-1, SplitColor(pal, 256, &r, &g, &b));
}

TEST(ColorValue, ConvertBetweenFormats) {
  const ColorFormat rgb565 = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
  const ColorFormat x888 = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
  const ColorFormat a888 = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  EXPECT_EQ(0xF81Fu, ConvertColor(0xFFFF00FF, x888, rgb565));
  // Narrowing drops low bits (255 becomes 31) and widening shifts back, so 31 returns as 0xF8, not
  // the 0xFF that SplitColor gives.
  EXPECT_EQ(0xFFF800F8u, ConvertColor(0xF81F, rgb565, x888));  // widening leaves low bits 0
  EXPECT_EQ(0xFFF800F8u, ConvertColor(0xF81F, rgb565, a888));  // missing alpha becomes full
  EXPECT_EQ(0x12345678u, ConvertColor(0x12345678, a888, a888));
}

TEST(ColorValue, NearestPaletteEntryFirstWins) {
  ColorFormat pal = BuildColorFormat(8, 0, 0, 0, 0);
  for (int i = 0; i < 256; ++i) pal.Palette[i][0] = pal.Palette[i][1] = pal.Palette[i][2] = 200;
  // Slot 2 is red, so these entries differ from the rest only in red.
  pal.Palette[5][2] = 10;   // red 10
  pal.Palette[7][2] = 10;   // an equal entry later
  pal.Palette[9][2] = 12;
  // Entries 5 and 7 tie and the lower index wins. Red 13 is 1 away from entry 9 and 3 away from 5
  // and 7. An all-200 query returns 0.
  EXPECT_EQ(5, NearestPaletteIndex(pal, 10, 200, 200));
  EXPECT_EQ(9, NearestPaletteIndex(pal, 13, 200, 200));
  EXPECT_EQ(0, NearestPaletteIndex(pal, 200, 200, 200));
}

TEST(ColorValue, FormatKinds) {
  // Kinds 2 and 3 differ only in whether red sits in the high or the low byte.
  EXPECT_EQ(0, FormatKind(BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0)));
  EXPECT_EQ(1, FormatKind(BuildColorFormat(16, 0x7C00, 0x03E0, 0x001F, 0)));
  EXPECT_EQ(2, FormatKind(BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0)));
  EXPECT_EQ(3, FormatKind(BuildColorFormat(32, 0xFF, 0xFF00, 0xFF0000, 0)));
}

}  // namespace
