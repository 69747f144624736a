// Filled and outlined rectangles and their lines.
#include <set>
#include <utility>

#include "graph_fixture.h"
#include "graphics/draw/draw_state.h"
#include "graphics/draw/rectangles.h"

namespace graphtest {
namespace {

using namespace gamelib;

// Values in the 5-6-5 layout the brightness check below uses: white sets every field and red only
// the top five bits.
constexpr uint16_t kWhite = 0xFFFF, kRed = 0xF800;

using RectangleTest = GraphTest;

// Collects every screen position holding exactly color, in an ordered set so that whole shapes
// compare by equality.
std::set<std::pair<int, int>> Painted(const MemoryScreen& screen, uint16_t color) {
  std::set<std::pair<int, int>> at;
  for (int y = 0; y < MemoryScreen::kH; ++y) {
    for (int x = 0; x < MemoryScreen::kW; ++x) {
      if (screen.At(x, y) == color) at.insert({x, y});
    }
  }
  return at;
}

TEST_F(RectangleTest, FilledBoxCoversRightAndBottomExclusiveWhicheverCornerComesFirst) {
  // The same 320 x 10 box, given with its x corners in either order, must paint the same pixels.
  for (const auto& [x1, x2] : {std::pair{0, 320}, {320, 0}}) {
    screen.FillBack(0);
    ASSERT_EQ(DoDrawRectangle(x1, 0, x2, 10, kWhite, 1), 0);
    const auto painted = Painted(screen, kWhite);
    // Right and bottom are exclusive: x runs 0..319 and y 0..9, so (319, 9) is painted and row 10
    // is not.
    EXPECT_EQ(painted.size(), 320u * 10u) << x1 << "-" << x2;
    EXPECT_TRUE(painted.count({319, 9}));
    EXPECT_FALSE(painted.count({0, 10}));
  }
  screen.FillBack(0);
  // A zero-width box still returns 0 but paints nothing.
  EXPECT_EQ(DoDrawRectangle(10, 10, 10, 20, kWhite, 1), 0);
  EXPECT_TRUE(Painted(screen, kWhite).empty());
}

TEST_F(RectangleTest, OutlineDrawsEachBorderPixelOnce) {
  screen.FillBack(0);
  // Subtractive blending shows a pixel drawn twice as darker than one drawn once.
  ASSERT_EQ(DoDrawRectangle(0, 0, 4, 3, kWhite, 0), 0);
  // A 4 x 3 outline: the top and bottom rows of four pixels plus one pixel at each end of the
  // middle row, ten in all.
  const std::set<std::pair<int, int>> border = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                                {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  EXPECT_EQ(Painted(screen, kWhite), border);
  screen.FillBack(kWhite);
  DoSetBlendMode(3, 64);  // subtract a quarter each time
  ASSERT_EQ(DoDrawRectangle(0, 0, 4, 3, kWhite, 0), 0);
  // Every border pixel must match this once-subtracted value; a corner drawn by two sides would
  // come out darker.
  const uint16_t once = screen.At(0, 1);
  EXPECT_NE(once, kWhite);
  for (const auto& [x, y] : border) EXPECT_EQ(screen.At(x, y), once) << x << "," << y;
  // The one interior pixel keeps the white ground.
  EXPECT_EQ(screen.At(1, 1), kWhite);
}

TEST_F(RectangleTest, FillCarriesBrightnessAndBlendMode) {
  screen.FillBack(0);
  DoSetBrightness(128, 128, 128);
  ASSERT_EQ(DoDrawRectangle(0, 0, 2, 2, kWhite, 1), 0);
  // Each field is scaled: field x brightness >> 8.
  EXPECT_EQ(screen.At(0, 0), (31 * 128 >> 8) << 11 | (63 * 128 >> 8) << 5 | (31 * 128 >> 8));
  DoSetBrightness(255, 255, 255);
  // Mode 1 at parameter 128 under full brightness; only the red field is read back, where 31 * 128
  // >> 8 = 15 over a zero ground.
  DoSetBlendMode(1, 128);
  screen.FillBack(0);
  ASSERT_EQ(DoDrawRectangle(0, 0, 2, 2, kRed, 1), 0);
  EXPECT_EQ(screen.At(1, 1) >> 11, 15);  // half of red over black
}

TEST_F(RectangleTest, DrawAreaClipsAndAnEmptyAreaDrawsNothing) {
  screen.FillBack(0);
  // A box far larger than the screen is clipped to exactly the 320 x 240 screen pixels.
  ASSERT_EQ(DoDrawRectangle(-50, -50, 400, 300, kWhite, 1), 0);
  EXPECT_EQ(Painted(screen, kWhite).size(), 320u * 240u);
  // Left equals right, so the draw area is zero pixels wide and even a full-screen box paints
  // nothing while still succeeding.
  SetDrawArea(10, 10, 10, 20);
  screen.FillBack(0);
  EXPECT_EQ(DoDrawRectangle(0, 0, 320, 240, kWhite, 1), 0);
  EXPECT_TRUE(Painted(screen, kWhite).empty());
}

// LinePixels leaves out the end point, steps one pixel at a time along the longer axis and clips
// to the box.
TEST(Lines, StepAndClip) {
  const LibRect box{0, 0, 320, 240};
  auto line = [&](int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> out;
    for (const LinePoint& p : LinePixels(x1, y1, x2, y2, box)) out.push_back({p.x, p.y});
    return out;
  };
  using V = std::vector<std::pair<int, int>>;
  // A run of length 3 gives three points, and a line whose start equals its end gives none.
  EXPECT_EQ(line(0, 0, 3, 0), (V{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(line(0, 0, 0, 0), V{});
  // For (0, 0) to (4, 2) x steps by one while y advances every second step: 0, 0, 1, 1.
  EXPECT_EQ(line(0, 0, 4, 2), (V{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(line(5, 5, 2, 8), (V{{5, 5}, {4, 6}, {3, 7}}));
  EXPECT_EQ(line(-10, -10, -1, -1), V{});  // wholly outside
  // From x = -5 to 4 along row 3, the clipped run holds x = 0..3: the first four pixels inside,
  // with the end excluded.
  const V clipped = line(-5, 3, 4, 3);   // the start moves onto the left edge
  EXPECT_EQ(clipped.front(), (std::pair{0, 3}));
  EXPECT_EQ(clipped.size(), 4u);
}

}  // namespace
}  // namespace graphtest
