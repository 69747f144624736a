// The committed pictures against the rectangles the game draws from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "asset_files.h"

namespace assets_test {
namespace {

const Picture& Cached(const std::string& file) {
  static std::map<std::string, Picture> cache;
  auto it = cache.find(file);
  if (it == cache.end()) it = cache.emplace(file, LoadPicture(file)).first;
  return it->second;
}

int MaxChannel(Rgb c) { return std::max({int(c.r), int(c.g), int(c.b)}); }

TEST(Pictures, EveryPictureHasTheSizeTheGameDrawsItAt) {
  struct Case { const char* file; int w, h; };
  const Case cases[] = {
      {"titlebg.png", 320, 240}, {"rogo.png", 320, 90},     {"car.png", 640, 752},
      {"setume.png", 320, 244},  {"back_1.png", 320, 240},  {"back_2.png", 320, 240},
      {"back_3.png", 320, 240},  {"stage.png", 320, 128},   {"memeta.png", 100, 72},
      {"shadow.png", 128, 80},   {"kemuri.png", 672, 32},
  };
  for (const Case& c : cases) {
    const Picture& pic = Cached(c.file);
    ASSERT_FALSE(pic.pixels.empty()) << c.file << " could not be read";
    EXPECT_EQ(pic.width, c.w) << c.file;
    EXPECT_EQ(pic.height, c.h) << c.file;
  }
}

TEST(Pictures, AtlasRectanglesLieInsideTheirPicturesAndShowSomething) {
  const std::vector<AtlasRect> atlas = LoadAtlas();
  ASSERT_FALSE(atlas.empty());
  for (const AtlasRect& r : atlas) {
    const Picture& pic = Cached(r.file);
    ASSERT_FALSE(pic.pixels.empty()) << r.file << " could not be read";
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= pic.width &&
                r.y + r.h <= pic.height)
        << r.name << " (" << r.x << ", " << r.y << ", " << r.w << "x" << r.h << ") outside "
        << r.file << " of " << pic.width << "x" << pic.height;
    int shown = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) shown += !pic.At(x, y).IsKey();
    EXPECT_GT(shown, 0) << r.name << " in " << r.file << " is all colour key";
  }
}

TEST(Pictures, WholeSpritesDoNotTouchTheBorderOfTheirRectangle) {
  for (const AtlasRect& r : LoadAtlas()) {
    if (!r.clear_edges) continue;
    const Picture& pic = Cached(r.file);
    ASSERT_FALSE(pic.pixels.empty()) << r.file;
    int touching = 0;
    for (int x = r.x; x < r.x + r.w; ++x) {
      touching += !pic.At(x, r.y).IsKey() + !pic.At(x, r.y + r.h - 1).IsKey();
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
      touching += !pic.At(r.x, y).IsKey() + !pic.At(r.x + r.w - 1, y).IsKey();
    }
    EXPECT_EQ(touching, 0) << r.name << " in " << r.file
                           << " reaches the border of its rectangle: it would be cut off";
  }
}

TEST(Pictures, NoColourTurnsIntoTheKeyOnASixteenBitScreen) {
  // The game runs in 16-bit colour: a green close to pure green keeps only its top bits
  // and would vanish like the key itself.
  for (const char* file : {"titlebg.png", "rogo.png", "car.png", "setume.png", "back_1.png",
                           "back_2.png", "back_3.png", "stage.png", "memeta.png", "shadow.png",
                           "kemuri.png"}) {
    const Picture& pic = Cached(file);
    ASSERT_FALSE(pic.pixels.empty()) << file;
    int near_key = 0;
    for (const Rgb& c : pic.pixels) near_key += !c.IsKey() && c.r < 8 && c.g >= 248 && c.b < 8;
    EXPECT_EQ(near_key, 0) << file << " has " << near_key << " pixels that become the key";
  }
}

TEST(Pictures, PicturesDrawnOpaqueHoldNoColourKey) {
  for (const char* file : {"titlebg.png", "setume.png"}) {
    const Picture& pic = Cached(file);
    ASSERT_FALSE(pic.pixels.empty()) << file;
    int keyed = 0;
    for (const Rgb& c : pic.pixels) keyed += c.IsKey();
    EXPECT_EQ(keyed, 0) << file << " would show " << keyed << " green pixels";
  }
}

// Mean colour step between column a and column b, over rows opaque in both; rows that
// are opaque in one and keyed in the other count as a full step.
double ColumnStep(const Picture& pic, int a, int b) {
  long total = 0;
  for (int y = 0; y < pic.height; ++y) {
    Rgb l = pic.At(a, y), r = pic.At(b, y);
    if (l.IsKey() != r.IsKey()) {
      total += 3 * 255;
    } else if (!l.IsKey()) {
      total += std::abs(l.r - r.r) + std::abs(l.g - r.g) + std::abs(l.b - r.b);
    }
  }
  return static_cast<double>(total) / pic.height;
}

TEST(Pictures, TilesJoinAtTheirSeams) {
  // Layers are drawn at x and x +- 320 and the road tile end to end: stepping from the
  // last column into the first must look like any step between two columns inside.
  for (const char* file : {"back_1.png", "back_2.png", "back_3.png", "stage.png"}) {
    const Picture& pic = Cached(file);
    ASSERT_FALSE(pic.pixels.empty()) << file;
    double inside = 0;
    for (int x = 1; x < pic.width; ++x) inside = std::max(inside, ColumnStep(pic, x - 1, x));
    double seam = ColumnStep(pic, pic.width - 1, 0);
    EXPECT_LE(seam, inside + 8.0) << file << ": step at the seam " << seam
                                  << ", largest step inside " << inside;
  }
}

TEST(Pictures, LayersLetTheSkyThrough) {
  for (const char* file : {"back_1.png", "back_2.png", "back_3.png"}) {
    const Picture& pic = Cached(file);
    ASSERT_FALSE(pic.pixels.empty()) << file;
    int keyed = 0;
    for (int x = 0; x < pic.width; ++x) keyed += pic.At(x, 0).IsKey();
    EXPECT_GT(keyed, pic.width / 2) << file << " hides the sky along its top row";
  }
}

// The needle picture at (80, 31) of the meter turns about its point (4, 7); at speed s
// the game turns it clockwise by 0.7 + 0.155 s radians, so its long arm (down in the
// picture) then points along (-sin a, cos a) from the dial's pivot (40, 40).
TEST(Pictures, NeedleHangsFromItsPivot) {
  const Picture& meter = Cached("memeta.png");
  ASSERT_FALSE(meter.pixels.empty());
  EXPECT_FALSE(meter.At(80 + 4, 31 + 7).IsKey()) << "no needle at its pivot";
  int top = 41, bottom = -1;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 7; ++x)
      if (!meter.At(80 + x, 31 + y).IsKey()) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GE(bottom, 36) << "the long arm should reach down the picture";
  EXPECT_GE(top, 0);
  EXPECT_LE(7 - top, 8) << "the arm above the pivot should be the short one";
}

TEST(Pictures, DialMarksSitWhereTheNeedlePoints) {
  const Picture& meter = Cached("memeta.png");
  ASSERT_FALSE(meter.pixels.empty());
  auto brightest_on_ray = [&](double speed) {
    double a = 0.7 + 0.155 * speed;
    int best = 0;
    for (double r = 27.0; r <= 35.0; r += 0.5) {
      int x = static_cast<int>(std::floor(40.0 - std::sin(a) * r));
      int y = static_cast<int>(std::floor(40.0 + std::cos(a) * r));
      if (x < 0 || y < 0 || x >= 80 || y >= 70) continue;
      Rgb c = meter.At(x, y);
      if (!c.IsKey()) best = std::max(best, MaxChannel(c));
    }
    return best;
  };
  for (double speed : {0.0, 5.0, 10.0, 15.0, 20.0, 25.0, 30.0}) {
    EXPECT_GE(brightest_on_ray(speed), 180) << "no mark on the dial for speed " << speed;
  }
  for (double speed : {-3.0, 34.0}) {
    EXPECT_LT(brightest_on_ray(speed), 180) << "a mark outside the needle's sweep at " << speed;
  }
}

}  // namespace
}  // namespace assets_test
