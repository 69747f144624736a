// Graph handles: ids, stale and foreign handles, derived graphs and shared stores.
#include <png.h>

#include <climits>

#include "graph_fixture.h"
#include "lib/log_capture.h"
#include "lib/png_file.h"
#include "sjis_literal.h"

namespace graphtest {
namespace {

using namespace gamelib;

// The id part of a handle cycles through 2048 values: one graph is made and deleted, then 2048
// more are made in turn, each deleted but the last, so every one reuses the same freed slot and
// the last comes back to the first one's id.
TEST_F(GraphTest, IdsWrapAfter2048AndStaleHandlesAreRefused) {
  const int first = CreateGraph(4, 4, 0, 0);
  ASSERT_NE(first, -1);
  EXPECT_EQ(DeleteGraph(first, 0), 0);
  int last = -1;
  for (int i = 1; i <= 2048; ++i) {
    last = CreateGraph(4, 4, 0, 0);
    ASSERT_NE(last, -1);
    if (i < 2048) DeleteGraph(last, 0);
  }
  EXPECT_EQ(HandleCheck(last), HandleCheck(first)) << "2048 graphs later the id comes round again";
  EXPECT_EQ(last, first) << "same slot, same id: the very same handle value";
  // The slot is now held by a graph whose id differs from the one before it.
  const int previous = (last & ~(0x7FF << 16)) | (((HandleCheck(first) + 2047) & 0x7FF) << 16);
  EXPECT_EQ(DeleteGraph(previous, 0), -1);
  EXPECT_EQ(DoDrawImage(0, 0, previous, 0), -1);
  EXPECT_EQ(DoDrawImage(0, 0, last, 0), 0);
}

TEST_F(GraphTest, ForeignHandlesAreRefusedByEveryOperation) {
  const int g = CreateGraph(8, 8, 0, 0);
  ASSERT_NE(g, -1);
  // Each case differs from g in one way: minus one, bit 15 set, a sound handle with g's own index
  // and id, the bare slot index without kind or id, and the next handle value.
  const int cases[] = {-1, g | 0x8000, MakeHandle(HandleKind::Sound, HandleIndex(g), HandleCheck(g)),
                       HandleIndex(g), g + 1};
  for (int h : cases) {
    EXPECT_EQ(DoDrawImage(0, 0, h, 0), -1) << std::hex << h;
    EXPECT_EQ(DoDrawImageRect(0, 0, 0, 0, 1, 1, h, 0, 0), -1) << std::hex << h;
    EXPECT_EQ(DoDrawImageRotated(0, 0, 0, 0, 1.0, 0.5, h, 0, 0), -1) << std::hex << h;
    EXPECT_EQ(DoDeriveImage(0, 0, 1, 1, h), -1) << std::hex << h;
    EXPECT_EQ(DoSetDrawTarget(h), -1) << std::hex << h;
    EXPECT_EQ(DeleteGraph(h, 0), -1) << std::hex << h;
  }
  // None of the refused deletes removed anything, so only g is added to the fixture's starting
  // count.
  EXPECT_EQ(LiveGraphCount(), baseGraphs + 1);
}

// New graphs take the lowest free slot, and the high-water mark is one past the highest occupied
// slot, so it drops only when the top slot empties.
TEST_F(GraphTest, HighWaterMarkFollowsTheTopSlot) {
  const int base = GraphHighWater();
  const int a = CreateGraph(1, 1, 0, 0), b = CreateGraph(1, 1, 0, 0), c = CreateGraph(1, 1, 0, 0);
  EXPECT_EQ(HandleIndex(a), base);
  EXPECT_EQ(GraphHighWater(), base + 3);
  DeleteGraph(b, 0);
  EXPECT_EQ(GraphHighWater(), base + 3);
  DeleteGraph(c, 0);
  // Deleting c at base+2 also passes over b's empty slot at base+1, so the mark falls to base+1,
  // just above a.
  EXPECT_EQ(GraphHighWater(), base + 1) << "one past the next occupied slot below";
  const int d = CreateGraph(1, 1, 0, 0);
  EXPECT_EQ(HandleIndex(d), base + 1);
  DeleteGraph(a, 0);
  DeleteGraph(d, 0);
  EXPECT_EQ(GraphHighWater(), base);
}

// Here the size is cut to the source: 31+41 runs past the height of 50, so the height becomes
// 50-31=19, while 80+7 fits and keeps its width of 7.
TEST_F(GraphTest, DeriveClipsAndRefusesRectanglesOutsideTheSource) {
  const int g = CreateGraph(100, 50, 0, 0);
  const int d = DoDeriveImage(80, 31, 7, 41, g);
  ASSERT_NE(d, -1);
  EXPECT_EQ(GraphFromHandle(d)->width, 7);
  EXPECT_EQ(GraphFromHandle(d)->height, 19);
  EXPECT_EQ(GraphFromHandle(d)->sourceX, 80);
  const int wide = DoDeriveImage(90, 0, 30, 5, g);
  ASSERT_NE(wide, -1);
  // 90+30 passes 100, so the width becomes 100-90=10.
  EXPECT_EQ(GraphFromHandle(wide)->width, 10);
  // A size that would wrap past INT_MAX is cut like any other; a rectangle of
  // the cut graph outside it is then refused, and nothing reads past the store.
  const int huge = DoDeriveImage(10, 10, INT_MAX, INT_MAX, g);
  ASSERT_NE(huge, -1);
  // 10+INT_MAX would overflow an int, but the cut still gives 100-10=90 by 50-10=40.
  EXPECT_EQ(GraphFromHandle(huge)->width, 90);
  EXPECT_EQ(GraphFromHandle(huge)->height, 40);
  EXPECT_EQ(DoDeriveImage(5000, 5000, 10, 10, huge), -1);
  // Inside the 90 x 40 graph, 85,35 leaves 5 by 5, which stays within the original 100 x 50 store.
  const int inner = DoDeriveImage(85, 35, INT_MAX, INT_MAX, huge);
  ASSERT_NE(inner, -1);
  EXPECT_EQ(GraphFromHandle(inner)->width, 5);
  EXPECT_EQ(GraphFromHandle(inner)->height, 5);
  EXPECT_EQ(DoDrawImage(0, 0, inner, 0), 0);
  // Refused in order: an origin on the right edge, an origin on the bottom edge, a negative x, a
  // negative y, an origin beyond the width, a zero width and a negative height.
  const int refused[][4] = {{100, 0, 1, 1}, {0, 50, 1, 1}, {-1, 0, 5, 5}, {0, -3, 5, 5}, {120, 0, 5, 5},
                            {0, 0, 0, 5},   {0, 0, 5, -2}};
  for (const auto& r : refused) {
    EXPECT_EQ(DoDeriveImage(r[0], r[1], r[2], r[3], g), -1) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
  }
}

TEST_F(GraphTest, DerivedGraphsStayDrawableAfterTheSourceIsDeleted) {
  WriteBmp("src.bmp", 8, 4, [](int x, int y) { return Rgba8{uint8_t(x * 30), uint8_t(y * 60), 90, 255}; });
  const int src = DoLoadImageFile("src.bmp");
  ASSERT_NE(src, -1);
  const int part = DoDeriveImage(2, 1, 3, 2, src);
  ASSERT_NE(part, -1);
  // The lost flag stays 0 while another graph still uses the shared store, and becomes 1 only when
  // the last graph on it is deleted.
  int lost = 0;
  SetGraphLostFlag(part, &lost);
  EXPECT_EQ(DeleteGraph(src, 0), 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(DoDrawImage(10, 20, part, 0), 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Screen pixel 10+x,20+y shows source pixel 2+x,1+y. For x=0,y=0 that is r=60, g=60, b=90,
      // reduced to 5-6-5 bits.
      EXPECT_EQ(screen.At(10 + x, 20 + y), Rgb565((2 + x) * 30, (1 + y) * 60, 90)) << x << "," << y;
    }
  }
  EXPECT_EQ(DeleteGraph(part, 0), 0);
  EXPECT_EQ(lost, 1);
}

TEST_F(GraphTest, LockNestsAndReturnsTheSamePointer) {
  const int g = CreateGraph(16, 16, 0, 0);
  int pitch = 0, pitch2 = 0;
  uint8_t *p = nullptr, *p2 = nullptr;
  const ColorFormat* f = nullptr;
  // Locking a second time returns -2 rather than 0, with the same pointer and pitch. The two locks
  // then need two unlocks, and a third unlock finds nothing locked and returns -1.
  EXPECT_EQ(LockGraph(g, nullptr, 0, &pitch, &p, &f), 0);
  EXPECT_EQ(LockGraph(g, nullptr, 0, &pitch2, &p2, &f), -2);
  EXPECT_EQ(p, p2);
  EXPECT_EQ(pitch, pitch2);
  EXPECT_EQ(UnlockGraph(g), 0);
  EXPECT_EQ(UnlockGraph(g), 0);
  EXPECT_EQ(UnlockGraph(g), -1);
}

TEST_F(GraphTest, TransparentColourAffectsOnlyLaterGraphs) {
  auto picture = [](int x, int) { return x == 1 ? Rgba8{0, 255, 0, 255} : Rgba8{0, 0, 255, 255}; };
  WriteBmp("g.bmp", 3, 1, picture);
  const int before = DoLoadImageFile("g.bmp");
  // The transparent colour is set between the two loads of the same file, so only the second load
  // treats its green middle pixel as transparent.
  EXPECT_EQ(DoSetTransparentColor(0, 255, 0), 0);
  const int after = DoLoadImageFile("g.bmp");
  ASSERT_NE(before, -1);
  ASSERT_NE(after, -1);
  screen.FillBack(Rgb565(255, 0, 0));
  DoDrawImage(0, 0, before, 1);
  DoDrawImage(0, 1, after, 1);
  EXPECT_EQ(screen.At(1, 0), Rgb565(0, 255, 0)) << "loaded before: green stays";
  EXPECT_EQ(screen.At(1, 1), Rgb565(255, 0, 0)) << "loaded after: green is transparent";
  EXPECT_EQ(screen.At(0, 1), Rgb565(0, 0, 255));
  // Once 8 bits are requested, the call still returns 0 but leaves the stored colour as it was.
  screen.requestedBits = 8;
  EXPECT_EQ(DoSetTransparentColor(1, 2, 3), 0);
  EXPECT_EQ(TransparentColorValue(), 0x00FF00u) << "an 8-bit screen keeps the colour";
}

// A file with "_a" added to its base name gives the alpha of the picture from its red channel: red
// 0 becomes alpha 0 and red 128 becomes alpha 128.
TEST_F(GraphTest, CompanionRedChannelBecomesAlpha) {
  WriteBmp("c.bmp", 2, 1, [](int, int) { return Rgba8{200, 100, 50, 255}; });
  WriteBmp("c_a.bmp", 2, 1, [](int x, int) { return Rgba8{uint8_t(x ? 128 : 0), 7, 7, 255}; });
  const int g = DoLoadImageFile("c.bmp");
  ASSERT_NE(g, -1);
  EXPECT_EQ(GraphFromHandle(g)->flags.alpha, 1);
  int pitch = 0;
  uint8_t* p = nullptr;
  const ColorFormat* f = nullptr;
  ASSERT_EQ(LockGraph(g, nullptr, 1, &pitch, &p, &f), 0);
  ASSERT_NE(f->AlphaMask, 0u);
  // Both values start at zero, so copying a pixel narrower than four bytes leaves the upper bytes
  // clear.
  uint32_t px[2] = {0, 0};
  std::memcpy(&px[0], p, f->PixelByte);
  std::memcpy(&px[1], p + f->PixelByte, f->PixelByte);
  UnlockGraph(g);
  EXPECT_EQ((px[0] & f->AlphaMask) >> f->AlphaShift, 0u);
  EXPECT_EQ((px[1] & f->AlphaMask) >> f->AlphaShift, 128u);
  WriteBmp("d.bmp", 2, 1, [](int, int) { return Rgba8{1, 1, 1, 255}; });
  // The companion is 3 pixels wide and the picture 2.
  WriteBmp("d_a.bmp", 3, 1, [](int, int) { return Rgba8{1, 1, 1, 255}; });
  EXPECT_EQ(DoLoadImageFile("d.bmp"), -1) << "a companion of another size fails the load";
}

TEST_F(GraphTest, FilesThatAreMissingOrNotImagesFail) {
  EXPECT_EQ(DoLoadImageFile("missing.png"), -1);
  FILE* f = std::fopen("notes.txt", "wb");
  std::fputs("not an image at all", f);
  std::fclose(f);
  EXPECT_EQ(DoLoadImageFile("notes.txt"), -1);
  // Failed loads leave no graph behind.
  EXPECT_EQ(LiveGraphCount(), baseGraphs);
}

// Sizes are limited by memory, not by a side: a long strip loads (its sizes
// kept whole in the graph's records), while a small file whose pixels and
// store would pass the budget fails with the load line.
TEST_F(GraphTest, WideStripsLoadAndImagesBeyondTheBudgetFailWithTheLoadLine) {
  testsupport::PrepareTestLog(dir);
  // The arguments are width, height, bit depth, colour type and a row filler. Each RGB pixel takes
  // three bytes, and only the last column, x=16999, gets red 200.
  const std::vector<uint8_t> strip = testsupport::PngBytes(17000, 4, 8, PNG_COLOR_TYPE_RGB, [](int, uint8_t* row) {
    for (int x = 0; x < 17000; ++x) row[x * 3] = x == 16999 ? 200 : 10, row[x * 3 + 1] = row[x * 3 + 2] = 10;
  });
  // A 1-bit grey image of 16384 x 16384 compresses to a small file, yet its pixels would pass the
  // memory budget.
  const std::vector<uint8_t> huge = testsupport::PngBytes(16384, 16384, 1, PNG_COLOR_TYPE_GRAY, [](int, uint8_t*) {});
  WriteFile("strip.png", strip);
  WriteFile("huge.png", huge);
  const int g = DoLoadImageFile("strip.png");
  ASSERT_NE(g, -1);
  Image2DRecord* image = nullptr;
  ImageSurface* store = nullptr;
  ASSERT_TRUE(GraphStore(g, &image, &store));
  EXPECT_EQ(GraphFromHandle(g)->width, 17000);
  EXPECT_EQ(image->width, 17000);
  EXPECT_EQ(store->width, 17000);
  // Drawn at x=-16990, strip column 16999 lands on screen x 16999-16990=9.
  EXPECT_EQ(DoDrawImage(-16990, 0, g, 0), 0);
  EXPECT_EQ(screen.At(9, 0), Rgb565(200, 10, 10)) << "the strip's last column";

  EXPECT_EQ(DoLoadImageFile("huge.png"), -1);
  // The log is read with its stamps taken out, so the failure line can be found by its text and
  // file name alone.
  const std::string log = testsupport::WithoutStamps(testsupport::ReadFileBytes(dir + "/AppLog.txt"));
  EXPECT_NE(log.find("右記のグラフィックファイルのロードに失敗しました：huge.png "_sjis), std::string::npos) << log;
}

// A picture without alpha keeps, beside its pixels and run table, the copy of
// its opaque pixels that keyed draws read: counted, 5000 x 5000 is too large.
TEST_F(GraphTest, TheBudgetCountsTheKeyedCopyOfAPictureWithoutAlpha) {
  testsupport::PrepareTestLog(dir);
  // Rows left at their initial contents compress well, so the file is small; the load fails on the
  // memory it would need.
  WriteFile("square.png", testsupport::PngBytes(5000, 5000, 8, PNG_COLOR_TYPE_RGB, [](int, uint8_t*) {}));
  EXPECT_EQ(DoLoadImageFile("square.png"), -1);
  const std::string log = testsupport::WithoutStamps(testsupport::ReadFileBytes(dir + "/AppLog.txt"));
  EXPECT_NE(log.find("右記のグラフィックファイルのロードに失敗しました：square.png "_sjis), std::string::npos) << log;
}

}  // namespace
}  // namespace graphtest

namespace graphtest {
namespace {

// The game's own pictures load by their Windows paths, at the size their
// header gives.
TEST_F(GraphTest, GamePicturesLoad) {
  // Changes the working directory to the source tree, where the game's pictures are kept.
  ASSERT_EQ(chdir(SOURCE_ROOT), 0);
  for (const char* name : {"car", "titlebg", "stage", "kemuri", "setume", "memeta", "shadow", "rogo"}) {
    const std::string host = std::string("zumbat/graphic/") + name + ".png";
    const std::string path = std::string("zumbat\\graphic\\") + name + ".png";
    unsigned char header[24] = {};
    FILE* f = std::fopen(host.c_str(), "rb");
    ASSERT_NE(f, nullptr) << host;
    ASSERT_EQ(std::fread(header, 1, 24, f), 24u);
    std::fclose(f);
    // A PNG file holds an 8-byte signature and the IHDR chunk's length and type, then its width
    // and height as big-endian 32-bit values at bytes 16 and 20.
    const int w = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
    const int h = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
    const int g = DoLoadImageFile(path.c_str());
    ASSERT_NE(g, -1) << path;
    EXPECT_EQ(GraphFromHandle(g)->width, w) << path;
    EXPECT_EQ(GraphFromHandle(g)->height, h) << path;
    // The graph keeps the file name exactly as it was passed, backslashes included.
    EXPECT_STREQ(GraphFromHandle(g)->fileName, path.c_str());
    EXPECT_EQ(DoDrawImage(0, 0, g, 1), 0) << path;
  }
}

}  // namespace
}  // namespace graphtest
