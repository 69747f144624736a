/*
 * Tests the handle encoding. MakeHandle packs a kind, a slot index and a check number into a
 * non-negative int. CheckHandle returns the slot only when the kind, the index range, the
 * occupancy and the check number all match. The file also covers the per-kind check counter and
 * the pure ClipRect and pixel-format builders.
 */
#include <gtest/gtest.h>

#include "core/handles.h"
#include "gamelib/gamelib.h"

using namespace gamelib;

namespace {

struct Case {
  const char* what;
  int handle;
  HandleKind kind;
  int expected;  // slot index or -1
};

}  // namespace

TEST(Handles, AcceptsOnlyMatchingKindIndexSlotAndCheck) {
  // Occupied slots: 3 (check 5) of every table, 39 of the font table (check 0).
  auto occupied = [](int i) { return i == 3 || i == 39 || i == 4095; };
  // Index 3 carries check 5 and every other occupied slot carries check 0. Slot 4095 is occupied
  // so that the top sound index can pass.
  auto check = [](int i) { return i == 3 ? 5 : 0; };
  // Each kind has its own index limit: sound accepts 4095 but not 4096, font accepts 39 but not
  // 40, and a graph index with bit 15 set is refused.
  const Case cases[] = {
      {"graph ok", MakeHandle(HandleKind::Graph, 3, 5), HandleKind::Graph, 3},
      {"sound ok", MakeHandle(HandleKind::Sound, 3, 5), HandleKind::Sound, 3},
      {"font ok", MakeHandle(HandleKind::Font, 39, 0), HandleKind::Font, 39},
      {"negative", -1, HandleKind::Graph, -1},
      {"wrong kind", MakeHandle(HandleKind::Sound, 3, 5), HandleKind::Graph, -1},
      {"stale check", MakeHandle(HandleKind::Graph, 3, 6), HandleKind::Graph, -1},
      {"free slot", MakeHandle(HandleKind::Graph, 4, 0), HandleKind::Graph, -1},
      {"graph bit 15", MakeHandle(HandleKind::Graph, 3 | 0x8000, 5), HandleKind::Graph, -1},
      {"sound index 4096", MakeHandle(HandleKind::Sound, 4096, 0), HandleKind::Sound, -1},
      {"sound index 4095", MakeHandle(HandleKind::Sound, 4095, 0), HandleKind::Sound, 4095},
      {"font index 40", MakeHandle(HandleKind::Font, 40, 0), HandleKind::Font, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckHandle(c.handle, c.kind, occupied, check), c.expected) << c.what << " handle 0x" << std::hex << c.handle;
  }
}

TEST(Handles, LayoutPutsKindInBits27To30AndBit31Clear) {
  const int h = MakeHandle(HandleKind::Font, 0xFFFF, 0x7FF);
  EXPECT_GE(h, 0);
  // The index sits in bits 0 to 15, the check in 16 to 26 and the kind from 27 up. Graph, 1, 2
  // gives 0x08000000 plus 2 shifted left by 16 plus 1, and the font kind shows as 4 in that field.
  EXPECT_EQ(h, 0x27FFFFFF);
  EXPECT_EQ(MakeHandle(HandleKind::Graph, 1, 2), 0x08020001);
}

TEST(Handles, CheckCounterWrapsFrom2047ToZeroPerKind) {
  // Counters are kept per kind, so the font reset leaves the sound counter running 2046, 2047,
  // then 0.
  ResetCheckNumber(HandleKind::Sound, 2046);
  ResetCheckNumber(HandleKind::Font, 7);
  EXPECT_EQ(NextCheckNumber(HandleKind::Sound), 2046);
  EXPECT_EQ(NextCheckNumber(HandleKind::Sound), 2047);
  EXPECT_EQ(NextCheckNumber(HandleKind::Sound), 0);
  EXPECT_EQ(NextCheckNumber(HandleKind::Font), 7);
}

TEST(PureOperations, ClipRectRaisesThenClampsInOrder) {
  struct {
    LibRect in, bounds, out;
  } cases[] = {
      {{10, 10, 5, 5}, {0, 0, 100, 100}, {10, 10, 10, 10}},
      {{-5, -5, 50, 50}, {0, 0, 20, 30}, {0, 0, 20, 30}},
      {{200, 200, 300, 300}, {0, 0, 100, 100}, {100, 100, 100, 100}},
  };
  for (auto& c : cases) {
    LibRect r = c.in;
    // Right and bottom are first raised to at least left and top (5 becomes 10 in the first case).
    // Then every edge is clamped into bounds (200 and 300 all become 100 in the third).
    EXPECT_EQ(ClipRect(&r, &c.bounds), 0);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}

TEST(PureOperations, PixelFormatRecordAndColorFormat) {
  PixelFormatRecord rec;
  MakePixelFormatRecord(&rec, 16, 0xF800, 0x07E0, 0x001F, 0);
  EXPECT_EQ(rec.Size, 32u);
  EXPECT_EQ(rec.Flags, 0x40u);
  EXPECT_EQ(rec.RGBBitCount, 16u);
  EXPECT_EQ(rec.FourCC, 0u);
  ColorFormat f;
  MakeColorFormat(&f, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  EXPECT_EQ(f.PixelByte, 4);
  EXPECT_EQ(f.RedShift, 16);
  EXPECT_EQ(f.GreenWidth, 8);
  // SpareMask holds the pixel bits that no colour mask covers: 0xFF000000 above 24 mask bits,
  // 0x8000 above a 5-5-5 layout, and none for 5-6-5 or a 15-bit depth.
  EXPECT_EQ(f.SpareMask, 0xFF000000u);
  MakeColorFormat(&f, 16, 0x7C00, 0x03E0, 0x001F, 0);
  EXPECT_EQ(f.SpareMask, 0x8000u);
  MakeColorFormat(&f, 16, 0xF800, 0x07E0, 0x001F, 0);
  EXPECT_EQ(f.SpareMask, 0u);
  MakeColorFormat(&f, 15, 0x7C00, 0x03E0, 0x001F, 0);
  EXPECT_EQ(f.PixelByte, 2) << "15 bits take two whole bytes";
  EXPECT_EQ(f.SpareMask, 0u);
  MakeColorFormat(&f, -7, 0xF800, 0x07E0, 0x001F, 0);
  EXPECT_EQ(f.PixelByte, 0);
}
