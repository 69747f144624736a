// Lines, pixels, circles, ellipses and triangles on the draw target, at 16 and
// 32 bits: their pixels, their clipping and their blending.
#include <array>
#include <climits>
#include <cmath>
#include <functional>

#include "depth_fixture.h"
#include "graphics/draw/rectangles.h"

namespace graphtest {
namespace {

using namespace gamelib;

using ShapeTest = DepthTest;
using Drawing = std::function<int(int dx, int dy)>;

// A named drawing whose callback returns the draw call's result for a given shift.
struct Shape {
  const char* name;
  Drawing draw;  // the shape moved by dx, dy
};

// Shapes that fit the middle of the screen, in the colour c.
std::vector<Shape> Shapes(uint32_t c) {
  // All shapes sit around (40, 30): the circle spans 31..49 by 21..39 and the wide ellipse 27..53,
  // so each cut below can move or slice them across an edge. The thin triangle's third corner lies
  // one pixel diagonally from its first, making a sliver, and the flat ellipse has a zero y
  // radius.
  return {
      {"pixel", [c](int dx, int dy) { return DoDrawPixel(40 + dx, 30 + dy, c); }},
      {"filled circle", [c](int dx, int dy) { return DoDrawCircle(40 + dx, 30 + dy, 9, c, 1); }},
      {"circle", [c](int dx, int dy) { return DoDrawCircle(40 + dx, 30 + dy, 9, c, 0); }},
      {"filled ellipse", [c](int dx, int dy) { return DoDrawEllipse(40 + dx, 30 + dy, 13, 5, c, 1); }},
      {"ellipse", [c](int dx, int dy) { return DoDrawEllipse(40 + dx, 30 + dy, 4, 12, c, 0); }},
      {"flat ellipse", [c](int dx, int dy) { return DoDrawEllipse(40 + dx, 30 + dy, 10, 0, c, 0); }},
      {"triangle", [c](int dx, int dy) { return DoDrawTriangle(30 + dx, 22 + dy, 52 + dx, 27 + dy, 35 + dx, 41 + dy, c); }},
      {"thin triangle", [c](int dx, int dy) { return DoDrawTriangle(28 + dx, 20 + dy, 55 + dx, 40 + dy, 29 + dx, 21 + dy, c); }},
  };
}

// Predicts clipping: each reference pixel is shifted by dx, dy and kept only if it lands inside
// the half-open rectangle.
PixelSet Moved(const PixelSet& s, int dx, int dy, const LibRect& inside) {
  PixelSet out;
  for (const auto& [x, y] : s) {
    if (x + dx >= inside.left && x + dx < inside.right && y + dy >= inside.top && y + dy < inside.bottom)
      out.insert({x + dx, y + dy});
  }
  return out;
}

// A shape pushed past each edge of the target, and cut by each edge of a
// narrower draw area, keeps exactly its pixels inside.
TEST_P(ShapeTest, ShapesAreClippedAtEveryEdgeOfTheTargetAndTheArea) {
  const uint32_t white = Colour(255, 255, 255);
  const LibRect whole{0, 0, DepthScreen::kW, DepthScreen::kH};
  struct Cut {
    int dx, dy;
    LibRect area;
  };
  // The first five cuts push the shape past the left, right, top and bottom edges and the top-left
  // corner, with the whole target as area. The next four keep it in place and cut it by each side
  // of a narrower area. The last keeps only a 6 x 8 window round its middle.
  const Cut cuts[] = {
      {-38, 0, whole}, {50, 0, whole}, {0, -27, whole}, {0, 30, whole}, {-45, -33, whole},
      {0, 0, {36, 0, 96, 64}}, {0, 0, {0, 0, 44, 64}}, {0, 0, {0, 27, 96, 64}}, {0, 0, {0, 0, 96, 33}},
      {0, 0, {37, 26, 43, 34}},
  };
  for (const Shape& shape : Shapes(white)) {
    screen.FillBack(0);
    SetDrawArea(0, 0, DepthScreen::kW, DepthScreen::kH);
    ASSERT_EQ(shape.draw(0, 0), 0) << shape.name;
    // The unclipped drawing's changed pixels form the reference; it must not be empty, or every
    // comparison below would pass with nothing drawn.
    const PixelSet whole_shape = screen.Differing(0);
    ASSERT_FALSE(whole_shape.empty()) << shape.name;
    for (const Cut& cut : cuts) {
      screen.FillBack(0);
      // The area is set before each draw, and a clipped or partly off-target draw must still
      // return 0.
      SetDrawArea(cut.area.left, cut.area.top, cut.area.right, cut.area.bottom);
      EXPECT_EQ(shape.draw(cut.dx, cut.dy), 0) << shape.name;
      // Clipping must neither add pixels nor lose any that lie inside both the target and the
      // area.
      EXPECT_EQ(screen.Differing(0), Moved(whole_shape, cut.dx, cut.dy, cut.area))
          << shape.name << " moved " << cut.dx << "," << cut.dy << " in area " << cut.area.left << ","
          << cut.area.top << "-" << cut.area.right << "," << cut.area.bottom;
    }
  }
}

// A line's end outside the area moves onto the edge by the rule the outlined
// rectangle's sides follow.
TEST_P(ShapeTest, LinesAreTheOutlinesSteppingClippedToTheArea) {
  const uint32_t white = Colour(255, 255, 255);
  // One line crosses the whole area corner to corner, one runs right to left across it, one nearly
  // vertical leaves through top and bottom, one starts at the area's last inside pixel and runs
  // back to its top-left corner, and one has zero length.
  const LibRect area{10, 8, 70, 50};
  const int lines[][4] = {{0, 0, 90, 60}, {80, 20, 5, 21}, {40, -30, 43, 90}, {69, 49, 10, 8}, {12, 12, 12, 12}};
  SetDrawArea(area.left, area.top, area.right, area.bottom);
  for (const auto& l : lines) {
    screen.FillBack(0);
    ASSERT_EQ(DoDrawLine(l[0], l[1], l[2], l[3], white), 0);
    PixelSet expected;
    // The expected pixels are LinePixels clipped to the same area, so DoDrawLine and the outline
    // stepping must agree pixel for pixel.
    for (const LinePoint& p : LinePixels(l[0], l[1], l[2], l[3], area)) expected.insert({p.x, p.y});
    EXPECT_EQ(screen.Differing(0), expected) << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
  }
  screen.FillBack(0);
  SetDrawArea(0, 0, DepthScreen::kW, DepthScreen::kH);
  // Only the return value is checked for these extreme ends; the stepping must not overflow on
  // them.
  EXPECT_EQ(DoDrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, white), 0) << "far ends, no overflow";
  // A vertical line at x = INT_MAX lies wholly off the target and still returns 0.
  EXPECT_EQ(DoDrawLine(INT_MAX, 0, INT_MAX, 5, white), 0);
}

// Subtracting a quarter shows a pixel drawn twice as darker than the rest.
TEST_P(ShapeTest, EveryPixelOfAShapeIsBlendedOnce) {
  const uint32_t white = Colour(255, 255, 255);
  for (const Shape& shape : Shapes(white)) {
    screen.FillBack(0);
    // A plain draw first finds which pixels the shape covers.
    DoSetBlendMode(BlendNone, 0);
    ASSERT_EQ(shape.draw(0, 0), 0);
    const PixelSet pixels = screen.Differing(0);
    // Then, on a white ground, each covered pixel loses a quarter; the changed set must match and
    // hold a single value, since a pixel hit twice ends darker.
    screen.FillBack(white);
    DoSetBlendMode(BlendSubtract, 64);
    ASSERT_EQ(shape.draw(0, 0), 0);
    const PixelSet blended = screen.Differing(white);
    EXPECT_EQ(blended, pixels) << shape.name;
    std::set<uint32_t> values;
    for (const auto& [x, y] : blended) values.insert(screen.At(x, y));
    EXPECT_EQ(values.size(), 1u) << shape.name << ": a pixel blended more than once";
  }
}

// A shape's pixel gets what a one-pixel filled rectangle gets, in every mode
// and under brightness.
TEST_P(ShapeTest, BlendModesAndBrightnessAreTheRectangles) {
  // One colour over a mixed ground, so that each blend mode visibly changes the pixel.
  const uint32_t ground = Colour(90, 160, 60), colour = Colour(200, 40, 250);
  // The modes include edge parameters: alpha at 0, add at 255, subtract at 255 and multiply.
  const int modes[][2] = {{BlendNone, 0}, {BlendAlpha, 128}, {BlendAlpha, 0}, {BlendAdd, 200},
                          {BlendAdd, 255}, {BlendSubtract, 255}, {BlendMultiply, 0}};
  // Every mode runs at full brightness and again at 100.
  for (int bright : {255, 100}) {
    for (const auto& [mode, p] : modes) {
      screen.FillBack(ground);
      DoSetBrightness(bright, bright, bright);
      DoSetBlendMode(mode, p);
      // A one-pixel filled rectangle at (0, 0) gives the reference value.
      ASSERT_EQ(DoDrawRectangle(0, 0, 1, 1, colour, 1), 0);
      // Each other primitive lands on a known pixel: the pixel at (2, 0), the line at x 4 and 5
      // with its end 6 excluded, the zero-radius circle at (8, 2) and the triangle at its corner
      // (10, 0).
      ASSERT_EQ(DoDrawPixel(2, 0, colour), 0);
      ASSERT_EQ(DoDrawLine(4, 0, 6, 0, colour), 0);
      ASSERT_EQ(DoDrawCircle(8, 2, 0, colour, 0), 0);
      ASSERT_EQ(DoDrawTriangle(10, 0, 12, 0, 10, 2, colour), 0);
      const uint32_t want = screen.At(0, 0);
      for (const Pixel& at : {Pixel{2, 0}, Pixel{4, 0}, Pixel{5, 0}, Pixel{8, 2}, Pixel{10, 0}})
        EXPECT_EQ(screen.At(at.first, at.second), want) << "mode " << mode << " p " << p << " bright " << bright
                                                          << " at " << at.first;
    }
  }
}

// An exact integer test of dx² ry² + dy² rx² <= rx² ry². The products go through 128-bit integers
// because radii of 1 << 30 give terms near 2^120. A zero radius makes the ellipse a segment from
// -r to r along the other axis.
bool InsideEllipse(int64_t dx, int64_t dy, int64_t rx, int64_t ry) {
  if (rx == 0) return dx == 0 && dy >= -ry && dy <= ry;
  if (ry == 0) return dy == 0 && dx >= -rx && dx <= rx;
  return static_cast<__int128>(dx * dx) * (ry * ry) + static_cast<__int128>(dy * dy) * (rx * rx) <=
         static_cast<__int128>(rx * rx) * (ry * ry);
}

TEST_P(ShapeTest, EllipsesCoverThePixelsInsideAndTheirOutlinesTheEdgeOfThose) {
  const uint32_t white = Colour(255, 255, 255);
  struct Case {
    int cx, cy, rx, ry;
  };
  // The cases are both radii zero, one radius zero, tiny circles, moderate ellipses and a
  // radius-30 circle. Another circle is centred a million pixels to the left, so that only its rim
  // at x = -1000000 + 1000040 = 40 reaches the target. The last has radius 1 << 30.
  const Case cases[] = {{20, 20, 0, 0}, {20, 20, 0, 3}, {20, 20, 4, 0}, {20, 20, 1, 1}, {20, 20, 2, 2},
                        {40, 30, 5, 3}, {40, 30, 7, 11}, {48, 32, 30, 30}, {-1000000, 30, 1000040, 1000040},
                        {48, 32, 1 << 30, 1 << 30}};
  for (const Case& c : cases) {
    auto inside = [&c](int x, int y) {
      // A pixel counts as filled when it is on the target and inside the ellipse with its radii
      // capped at 1 << 29.
      return x >= 0 && y >= 0 && x < DepthScreen::kW && y < DepthScreen::kH &&
             InsideEllipse(x - int64_t{c.cx}, y - int64_t{c.cy}, std::min(c.rx, 1 << 29), std::min(c.ry, 1 << 29));
    };
    PixelSet filled, edge;
    for (int y = 0; y < DepthScreen::kH; ++y) {
      for (int x = 0; x < DepthScreen::kW; ++x) {
        if (!inside(x, y)) continue;
        filled.insert({x, y});
        // A filled pixel belongs to the outline when any of its four neighbours falls outside the
        // uncapped ellipse.
        const bool onEdge = !InsideEllipse(x - 1 - int64_t{c.cx}, y - int64_t{c.cy}, c.rx, c.ry) ||
                            !InsideEllipse(x + 1 - int64_t{c.cx}, y - int64_t{c.cy}, c.rx, c.ry) ||
                            !InsideEllipse(x - int64_t{c.cx}, y - 1 - int64_t{c.cy}, c.rx, c.ry) ||
                            !InsideEllipse(x - int64_t{c.cx}, y + 1 - int64_t{c.cy}, c.rx, c.ry);
        if (onEdge) edge.insert({x, y});
      }
    }
    const std::string name = std::to_string(c.rx) + " x " + std::to_string(c.ry);
    for (int fill : {1, 0}) {
      screen.FillBack(0);
      ASSERT_EQ(DoDrawEllipse(c.cx, c.cy, c.rx, c.ry, white, fill), 0) << name;
      // Below 1 << 29 the fill must be the inside pixels and the outline their edge; at 1 << 30
      // the outline lies wholly off the target, so only the fill draws anything.
      if (c.rx < (1 << 29)) EXPECT_EQ(screen.Differing(0), fill ? filled : edge) << name << " fill " << fill;
      else EXPECT_EQ(screen.Differing(0), fill ? filled : PixelSet{}) << "a radius past every target: all or nothing";
      const PixelSet ellipse = screen.Differing(0);
      // With equal radii, DoDrawCircle must give the same pixels as the ellipse just drawn.
      if (c.rx == c.ry) {
        screen.FillBack(0);
        ASSERT_EQ(DoDrawCircle(c.cx, c.cy, c.rx, white, fill), 0);
        EXPECT_EQ(screen.Differing(0), ellipse) << "circle " << name;
      }
    }
  }
}

TEST_P(ShapeTest, SmallCirclesHaveTheirKnownShapes) {
  const uint32_t white = Colour(255, 255, 255);
  auto drawn = [&](int r, int fill) {
    screen.FillBack(0);
    EXPECT_EQ(DoDrawCircle(10, 10, r, white, fill), 0);
    PixelSet rel;
    for (const auto& [x, y] : screen.Differing(0)) rel.insert({x - 10, y - 10});
    return rel;
  };
  // Radius 0 gives a single pixel, filled or not.
  EXPECT_EQ(drawn(0, 1), (PixelSet{{0, 0}}));
  EXPECT_EQ(drawn(0, 0), (PixelSet{{0, 0}}));
  // Radius 1 gives a plus sign; its outline drops only the centre, whose four neighbours all lie
  // inside.
  EXPECT_EQ(drawn(1, 1), (PixelSet{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(drawn(1, 0), (PixelSet{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
  // x² + y² <= 4 holds for the centre, the four pixels at distance 1, the four diagonals and the
  // four at distance 2: 13 pixels.
  EXPECT_EQ(drawn(2, 1).size(), 13u);
  // The outline drops the centre and the four pixels at distance 1, whose neighbours all lie
  // inside; the diagonals stay because (2, 1) falls outside.
  EXPECT_EQ(drawn(2, 0), (PixelSet{{0, -2}, {-1, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}, {0, 2}}));
  // before holds the radius-2 outline; the failing calls below must leave it untouched.
  const PixelSet before = screen.Differing(0);
  EXPECT_EQ(DoDrawCircle(10, 10, -1, white, 1), -1);
  EXPECT_EQ(DoDrawEllipse(10, 10, 3, -2, white, 0), -1);
  EXPECT_EQ(screen.Differing(0), before) << "a negative radius draws nothing";
}

struct Corner {
  int x, y;
};
using Triangle = std::array<Corner, 3>;

// Clears to 0, draws, expects success and returns the pixels that changed.
PixelSet TrianglePixels(DepthScreen& screen, const Triangle& t, uint32_t colour) {
  screen.FillBack(0);
  EXPECT_EQ(DoDrawTriangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, colour), 0);
  return screen.Differing(0);
}

// Whether the centre of pixel x, y lies strictly inside the convex polygon
// (corners clockwise on screen), by more than a hair.
bool StrictlyInside(const std::vector<Corner>& poly, int x, int y) {
  // Tests the pixel centre at +0.5. With y pointing down, a clockwise polygon gives a positive
  // cross product on the inner side of each edge, and a value at or below 1e-9 means on or outside
  // that edge. For example, edge (4, 4)-(20, 4) and pixel (10, 5) give 16 * 1.5 = 24.
  const double px = x + 0.5, py = y + 0.5;
  for (size_t i = 0; i < poly.size(); ++i) {
    // The modulo closes the polygon from its last corner back to its first.
    const Corner a = poly[i], b = poly[(i + 1) % poly.size()];
    const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    if (cross <= 1e-9) return false;
  }
  return true;
}

// Triangles that share edges tile a polygon: every pixel once, none missing.
TEST_P(ShapeTest, TrianglesSharingEdgesCoverEachPixelOnce) {
  const uint32_t white = Colour(255, 255, 255);
  struct Tiling {
    const char* name;
    std::vector<Corner> polygon;  // clockwise on screen, convex
    std::vector<Triangle> triangles;
  };
  // The tilings are a rectangle split along each diagonal, a quadrilateral split along one
  // diagonal, and a fan of four triangles round (37, 29).
  const Tiling tilings[] = {
      {"rectangle split down", {{4, 4}, {20, 4}, {20, 14}, {4, 14}}, {{{{4, 4}, {20, 4}, {20, 14}}}, {{{4, 4}, {20, 14}, {4, 14}}}}},
      {"rectangle split up", {{4, 4}, {20, 4}, {20, 14}, {4, 14}}, {{{{4, 4}, {20, 4}, {4, 14}}}, {{{20, 4}, {20, 14}, {4, 14}}}}},
      {"quad", {{10, 3}, {40, 12}, {33, 41}, {2, 30}}, {{{{10, 3}, {40, 12}, {2, 30}}}, {{{40, 12}, {33, 41}, {2, 30}}}}},
      {"fan", {{30, 5}, {60, 20}, {50, 50}, {12, 40}},
       {{{{30, 5}, {60, 20}, {37, 29}}}, {{{60, 20}, {50, 50}, {37, 29}}}, {{{50, 50}, {12, 40}, {37, 29}}}, {{{12, 40}, {30, 5}, {37, 29}}}}},
  };
  for (const Tiling& tiling : tilings) {
    // Every triangle subtracts a quarter from white, so an overlap shows as a second value; plain
    // drawing is set again before the checks.
    screen.FillBack(white);
    DoSetBlendMode(BlendSubtract, 64);
    for (const Triangle& t : tiling.triangles) ASSERT_EQ(DoDrawTriangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, white), 0);
    DoSetBlendMode(BlendNone, 0);
    const PixelSet covered = screen.Differing(white);
    std::set<uint32_t> values;
    for (const auto& [x, y] : covered) values.insert(screen.At(x, y));
    EXPECT_EQ(values.size(), 1u) << tiling.name << ": a pixel blended twice";
    for (int y = 0; y < DepthScreen::kH; ++y) {
      for (int x = 0; x < DepthScreen::kW; ++x) {
        // Only pixels whose centres lie strictly inside are required; pixels on the polygon's own
        // edges are left to the fill rule.
        if (StrictlyInside(tiling.polygon, x, y)) {
          EXPECT_TRUE(covered.count({x, y})) << tiling.name << " misses " << x << "," << y;
        }
      }
    }
    // Only for a rectangle with a level top and a vertical right side, as in the first two
    // tilings: the filled rectangle from corner 0 to corner 2 must cover the same pixels as its
    // two triangles.
    if (tiling.polygon.size() == 4 && tiling.polygon[0].y == tiling.polygon[1].y && tiling.polygon[1].x == tiling.polygon[2].x) {
      screen.FillBack(white);
      DoSetBlendMode(BlendSubtract, 64);
      const Corner a = tiling.polygon[0], c = tiling.polygon[2];
      ASSERT_EQ(DoDrawRectangle(a.x, a.y, c.x, c.y, white, 1), 0);
      DoSetBlendMode(BlendNone, 0);
      EXPECT_EQ(screen.Differing(white), covered) << tiling.name << ": the rectangle's pixels";
    }
  }
}

TEST_P(ShapeTest, TrianglesTakeTheirCornersInAnyOrderAndNeedAnArea) {
  const uint32_t white = Colour(255, 255, 255);
  const Corner a{5, 7}, b{33, 12}, c{14, 40};
  // All six corner orders must paint the same pixels.
  const PixelSet once = TrianglePixels(screen, {a, b, c}, white);
  EXPECT_FALSE(once.empty());
  for (const Triangle& t : {Triangle{a, c, b}, Triangle{b, a, c}, Triangle{b, c, a}, Triangle{c, a, b}, Triangle{c, b, a}})
    EXPECT_EQ(TrianglePixels(screen, t, white), once);
  // Three collinear corners, and a repeated corner, enclose no area and paint nothing.
  EXPECT_TRUE(TrianglePixels(screen, {Corner{0, 0}, Corner{10, 10}, Corner{20, 20}}, white).empty());
  EXPECT_TRUE(TrianglePixels(screen, {Corner{3, 3}, Corner{3, 3}, Corner{9, 1}}, white).empty());
  // Corners at the int limits enclose the whole target, and the pixel count checks that every
  // target pixel is covered.
  EXPECT_EQ(TrianglePixels(screen, {Corner{INT_MIN, INT_MIN}, Corner{INT_MAX, INT_MIN}, Corner{0, INT_MAX}}, white).size(),
            static_cast<size_t>(DepthScreen::kW) * DepthScreen::kH)
      << "far corners, no overflow";
}

// Before LibInit (no graph manager) every shape and picture operation fails.
TEST_P(ShapeTest, EveryNewOperationFailsBeforeTheLibraryIsUp) {
  // Shuts the graph manager down first; InitGraphManager at the end brings it back for the fixture
  // and the tests that follow.
  TermGraphManager();
  // w and h start at 7, so any write by a failing DoGetImageSize would show.
  int w = 7, h = 7;
  const std::pair<const char*, std::function<int()>> calls[] = {
      {"DrawLine", [] { return DoDrawLine(0, 0, 5, 5, 1); }},
      {"DrawPixel", [] { return DoDrawPixel(1, 1, 1); }},
      {"DrawCircle", [] { return DoDrawCircle(5, 5, 3, 1, 1); }},
      {"DrawEllipse", [] { return DoDrawEllipse(5, 5, 3, 2, 1, 0); }},
      {"DrawTriangle", [] { return DoDrawTriangle(0, 0, 5, 0, 0, 5, 1); }},
      {"MakeImage", [] { return DoMakeImage(8, 8, 0); }},
      {"DeleteImage", [] { return DoDeleteImage(0x08000000); }},
      {"GetImageSize", [&] { return DoGetImageSize(0x08000000, &w, &h); }},
  };
  // Every call in the table must return -1.
  for (const auto& [name, call] : calls) EXPECT_EQ(call(), -1) << name;
  EXPECT_EQ(w, 7) << "nothing written";
  // No pixel may change either.
  EXPECT_TRUE(screen.Differing(0).empty());
  InitGraphManager();
}

}  // namespace
}  // namespace graphtest

namespace graphtest {
namespace {
// Every ShapeTest runs at 16 and at 32 bits, and DepthName labels the runs.
INSTANTIATE_TEST_SUITE_P(Depths, ShapeTest, ::testing::Values(16, 32), DepthName);
}  // namespace
}  // namespace graphtest
