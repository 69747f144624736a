// The rotated draw against a plain model of its walk over the destination:
// 18-bit fixed point, each pixel's source position worked out from the box's
// top-left one by whole row and pixel steps, the nearest source pixel shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "graphics/memimg.h"

using namespace gamelib;

namespace {

uint32_t Pixel(const MEMIMG& m, int x, int y) { return reinterpret_cast<const uint32_t*>(MemImgRow(&m, y))[x]; }

constexpr double Degrees(double d) { return d * M_PI / 180; }

struct RotCase {
  const char* name;
  double angle;  // radians
  double scale;
  int turn;
  LibRect area;  // of the 32 x 28 destination
};

constexpr int kW = 32, kH = 28, kX = 15, kY = 13;  // destination and centre point
constexpr int kSrcW = 7, kSrcH = 5;
constexpr LibRect kWhole{0, 0, kW, kH};

int64_t Fix(double v) { return static_cast<int64_t>(static_cast<float>(v) * 262144.0f); }
int64_t OverScale(int64_t n, float k) { return static_cast<int64_t>(static_cast<float>(n) / k); }

// Which source pixel each destination pixel shows (-1: none), by the walk.
struct WalkModel {
  int sx[kH][kW], sy[kH][kW];

  WalkModel(const RotCase& c, int w, int h) {
    std::fill(&sx[0][0], &sx[0][0] + kW * kH, -1);
    std::fill(&sy[0][0], &sy[0][0] + kW * kH, -1);
    const float k = static_cast<float>(c.scale);
    const int64_t cosA = Fix(std::cos(c.angle)), sinA = Fix(std::sin(c.angle));
    const int64_t cosN = Fix(std::cos(-c.angle)), sinN = Fix(std::sin(-c.angle));
    // The box around the four turned corners, widened, inside the area.
    const float hw = w * k / 2, hh = h * k / 2;
    int64_t xs[4], ys[4];
    const float cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) {
      xs[i] = static_cast<int64_t>(cx[i] * cosA - cy[i] * sinA) + int64_t{kX} * 262144;
      ys[i] = static_cast<int64_t>(cx[i] * sinA + cy[i] * cosA) + int64_t{kY} * 262144;
    }
    const int left = std::max<int>(c.area.left, *std::min_element(xs, xs + 4) / 262144 - 2);
    const int top = std::max<int>(c.area.top, *std::min_element(ys, ys + 4) / 262144 - 2);
    const int right = std::min<int>(c.area.right, *std::max_element(xs, xs + 4) / 262144 + 4);
    const int bottom = std::min<int>(c.area.bottom, *std::max_element(ys, ys + 4) / 262144 + 4);
    if (right <= left || bottom <= top) return;
    auto u = [&](int px, int py) { return OverScale(cosN * (px - kX) - sinN * (py - kY), k) + (w / 2) * 262144; };
    auto v = [&](int px, int py) { return OverScale(cosN * (py - kY) + sinN * (px - kX), k) + (h / 2) * 262144; };
    const int64_t rowU = (u(left, bottom) - u(left, top)) / (bottom - top);
    const int64_t rowV = (v(left, bottom) - v(left, top)) / (bottom - top);
    const int64_t stepU = OverScale(cosA, k), stepV = OverScale(-sinA, k);
    for (int py = top; py < bottom; ++py)
      for (int px = left; px < right; ++px) {
        const int64_t pu = u(left, top) + (py - top) * rowU + (px - left) * stepU;
        const int64_t pv = v(left, top) + (py - top) * rowV + (px - left) * stepV;
        if (pu < 0 || pv < 0 || pu >= int64_t{w} * 262144 || pv >= int64_t{h} * 262144) continue;
        sx[py][px] = static_cast<int>(pu / 262144);
        if (c.turn) sx[py][px] = w - 1 - sx[py][px];
        sy[py][px] = static_cast<int>(pv / 262144);
      }
  }
};

// A source whose every pixel tells where it came from: x in red, y in green,
// and a blue of 1 that the empty destination lacks.
struct Source {
  int kind;
  bool alpha;
  uint32_t Cell(int x, int y) const {
    if (kind == MEMIMG_16BIT) return static_cast<uint32_t>(x << 11 | y << 5 | 1) | (alpha ? 0xFF0000u : 0);
    return 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | 1);
  }
  // The source pixel a destination pixel shows, or false for none.
  bool Origin(const MEMIMG& dst, int px, int py, int* x, int* y) const {
    const uint8_t* row = MemImgRow(&dst, py);
    if (kind == MEMIMG_16BIT) {
      const uint16_t v = reinterpret_cast<const uint16_t*>(row)[px];
      *x = v >> 11, *y = (v >> 5) & 63;
      return (v & 31) != 0;
    }
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[px];
    *x = (v >> 16) & 0xFF, *y = (v >> 8) & 0xFF;
    return (v & 0xFF) != 0;
  }
};

void CheckWalk(const RotCase& c, const Source& kind) {
  const std::string name = std::string(c.name) + (kind.kind == MEMIMG_16BIT ? ", 16-bit" : ", 32-bit") +
                           (kind.alpha ? ", alpha source" : "");
  MEMIMG src{}, dst{};
  ASSERT_EQ(0, MemImgCreate(&src, kSrcW, kSrcH, kind.kind, 0, 0, kind.alpha, 0));
  ASSERT_EQ(0, MemImgCreate(&dst, kW, kH, kind.kind, 0, 0, 0, 0));
  for (int y = 0; y < kSrcH; ++y)
    for (int x = 0; x < kSrcW; ++x) {
      uint8_t* row = MemImgRow(&src, y);
      if (kind.kind == MEMIMG_16BIT && !kind.alpha) reinterpret_cast<uint16_t*>(row)[x] = kind.Cell(x, y);
      else reinterpret_cast<uint32_t*>(row)[x] = kind.Cell(x, y);
    }
  MemImgDrawState st;
  st.area = c.area;
  MemImgDrawRotated(&dst, &src, kX, kY, c.angle, c.scale, c.turn, 1, st);
  const WalkModel model(c, kSrcW, kSrcH);
  int drawn = 0, mismatches = 0;
  for (int py = 0; py < kH; ++py)
    for (int px = 0; px < kW; ++px) {
      int x = -1, y = -1;
      if (!kind.Origin(dst, px, py, &x, &y)) x = y = -1;
      drawn += model.sx[py][px] >= 0;
      if ((x != model.sx[py][px] || y != model.sy[py][px]) && ++mismatches <= 4) {
        ADD_FAILURE() << name << ": pixel " << px << "," << py << " shows source " << x << "," << y << ", the walk "
                      << model.sx[py][px] << "," << model.sy[py][px];
      }
    }
  EXPECT_EQ(0, mismatches) << name;
  // The model itself is not empty: a clipped draw keeps at least a few pixels.
  EXPECT_GE(drawn, 6) << name;
  MemImgFree(&src);
  MemImgFree(&dst);
}

TEST(RendererRotated, FollowsTheWalk) {
  // At scales 1.5 and 2 the centre point's sample falls on a source pixel's
  // corner, where the walk's truncated steps decide which side it lands on.
  const RotCase cases[] = {{"0 degrees", 0, 1, 0, kWhole},
                           {"90 degrees", Degrees(90), 1, 0, kWhole},
                           {"45 degrees", Degrees(45), 1, 0, kWhole},
                           {"scale 2", 0, 2, 0, kWhole},
                           {"45 degrees at scale 2", Degrees(45), 2, 0, kWhole},
                           {"-30 degrees, mirrored", Degrees(-30), 1, 1, kWhole},
                           {"a hair off 90 degrees", Degrees(89.99), 1, 0, kWhole},
                           {"1 degree at scale 0.5", Degrees(1), 0.5, 0, kWhole},
                           {"200 degrees at scale 3.7", Degrees(200), 3.7, 0, kWhole},
                           {"-135 degrees, mirrored at scale 1.3", Degrees(-135), 1.3, 1, kWhole},
                           {"0.3 at scale 2", 0.3, 2, 0, kWhole},
                           {"0.8 at scale 1.5", 0.8, 1.5, 0, kWhole},
                           {"0.6 at scale 1.5", 0.6, 1.5, 0, kWhole},
                           {"0.8 at scale 1.5, the box clipped at its top left", 0.8, 1.5, 0, LibRect{11, 10, kW, kH}},
                           {"2.5 at scale 2, mirrored, clipped at its bottom", 2.5, 2, 1, LibRect{0, 0, kW, 16}}};
  for (const RotCase& c : cases)
    for (const Source kind : {Source{MEMIMG_16BIT, false}, Source{MEMIMG_32BIT, false}, Source{MEMIMG_16BIT, true},
                              Source{MEMIMG_32BIT, true}})
      CheckWalk(c, kind);
}

TEST(RendererRotated, NinetyDegreesTurnsColumnsIntoRows) {
  MEMIMG src{}, dst{};
  ASSERT_EQ(0, MemImgCreate(&src, 3, 1, MEMIMG_32BIT, 0, 0, 0, 0));
  ASSERT_EQ(0, MemImgCreate(&dst, 9, 9, MEMIMG_32BIT, 0, 0, 0, 0));
  for (int x = 0; x < 3; ++x) reinterpret_cast<uint32_t*>(MemImgRow(&src, 0))[x] = 0xFF000000u | (x + 1);
  MemImgDrawState st;
  st.area = LibRect{0, 0, 9, 9};
  MemImgDrawRotated(&dst, &src, 4, 4, M_PI / 2, 1.0, 0, 0, st);
  // A row of three stands upright through the centre column.
  EXPECT_EQ(0xFF000002u, Pixel(dst, 4, 4));
  EXPECT_NE(0u, Pixel(dst, 4, 3));
  EXPECT_NE(0u, Pixel(dst, 4, 5));
  EXPECT_EQ(0u, Pixel(dst, 3, 4));
  EXPECT_EQ(0u, Pixel(dst, 5, 4));
  MemImgFree(&src);
  MemImgFree(&dst);
}

}  // namespace
