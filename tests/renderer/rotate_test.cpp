// The rotated draw against the fixed-point mapping of destination pixels to
// source positions (18 fraction bits, nearest source pixel).
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/memimg.h"

using namespace gamelib;

namespace {

struct RotCase {
  const char* name;
  double degrees;
  double scale;
  int turn;
};

uint32_t Pixel(const MEMIMG& m, int x, int y) { return reinterpret_cast<const uint32_t*>(MemImgRow(&m, y))[x]; }

TEST(RendererRotated, FollowsTheFixedPointMapping) {
  const RotCase cases[] = {{"0 degrees", 0, 1, 0},   {"90 degrees", 90, 1, 0}, {"45 degrees", 45, 1, 0},
                           {"scale 2", 0, 2, 0},     {"45 degrees at scale 2", 45, 2, 0},
                           {"-30 degrees, mirrored", -30, 1, 1}, {"a hair off 90 degrees", 89.99, 1, 0},
                           {"1 degree at scale 0.5", 1, 0.5, 0},  {"200 degrees at scale 3.7", 200, 3.7, 0},
                           {"-135 degrees, mirrored at scale 1.3", -135, 1.3, 1}};
  const int w = 7, h = 5, W = 32, H = 28, X = 15, Y = 13;
  for (const RotCase& c : cases) {
    MEMIMG src{}, dst{};
    ASSERT_EQ(0, MemImgCreate(&src, w, h, MEMIMG_32BIT, 0, 0, 0, 0));
    ASSERT_EQ(0, MemImgCreate(&dst, W, H, MEMIMG_32BIT, 0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(MemImgRow(&src, y))[x] = 0xFF000000u | (y << 8) | (x + 1);
    MemImgDrawState st;
    st.area = LibRect{0, 0, W, H};
    const double a = c.degrees * M_PI / 180;
    MemImgDrawRotated(&dst, &src, X, Y, a, c.scale, c.turn, 0, st);
    const int64_t cosN = static_cast<int64_t>(static_cast<float>(std::cos(-a)) * 262144.0f);
    const int64_t sinN = static_cast<int64_t>(static_cast<float>(std::sin(-a)) * 262144.0f);
    const float k = static_cast<float>(c.scale);
    int drawn = 0, mismatches = 0;
    for (int py = 0; py < H; ++py)
      for (int px = 0; px < W; ++px) {
        const int64_t u = static_cast<int64_t>(static_cast<float>(cosN * (px - X) - sinN * (py - Y)) / k) + ((w >> 1) << 18);
        const int64_t v = static_cast<int64_t>(static_cast<float>(cosN * (py - Y) + sinN * (px - X)) / k) + ((h >> 1) << 18);
        uint32_t want = 0;
        if (u >= 0 && u < (int64_t{w} << 18) && v >= 0 && v < (int64_t{h} << 18)) {
          int sx = static_cast<int>(u >> 18);
          if (c.turn) sx = w - 1 - sx;
          want = Pixel(src, sx, static_cast<int>(v >> 18));
          ++drawn;
        }
        if (Pixel(dst, px, py) != want && ++mismatches < 5) {
          ADD_FAILURE() << c.name << " at " << px << "," << py << std::hex << " got " << Pixel(dst, px, py) << " want "
                        << want;
        }
      }
    EXPECT_EQ(0, mismatches) << c.name;
    EXPECT_GE(drawn, static_cast<int>(w * h * c.scale * c.scale * 0.8)) << c.name;
    // The source centre lands on the centre point.
    if (!c.turn) {
      EXPECT_EQ(Pixel(src, w >> 1, h >> 1), Pixel(dst, X, Y)) << c.name;
    }
    MemImgFree(&src);
    MemImgFree(&dst);
  }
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
