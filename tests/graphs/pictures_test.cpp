// Pictures made to draw into, the size of any picture, and deleting one.
#include <cstdlib>

#include "depth_fixture.h"
#include "graph_fixture.h"
#include "graphics/graph/graph_state.h"
#include "lib/log_capture.h"
#include "sjis_literal.h"

namespace graphtest {
namespace {

using namespace gamelib;

using PictureTest = DepthTest;

// A picture of w x h drawn with the calls of paint, the back buffer selected
// again afterwards.
template <typename Paint>
int Made(int w, int h, int alpha, Paint paint) {
  // Picture handles from DoMakeImage are draw targets, so paint's calls land in the picture until
  // the back buffer is selected again.
  const int pic = DoMakeImage(w, h, alpha);
  EXPECT_NE(pic, -1);
  EXPECT_EQ(DoSetDrawTarget(pic), 0);
  paint();
  EXPECT_EQ(DoSetDrawTarget(DRAW_TARGET_BACK), 0);
  return pic;
}

// In a made picture, drawing to a picture and drawing a picture give the same pixels as for a
// loaded one.
TEST_P(PictureTest, AMadePictureTakesDrawsAndIsDrawnLikeALoadedOne) {
  const uint32_t red = Colour(255, 0, 0), green = Colour(0, 255, 0), blue = Colour(0, 0, 255);
  const int pic = Made(20, 10, 0, [&] {
    DoDrawRectangle(2, 2, 6, 6, red, 1);
    DoDrawCircle(12, 5, 2, green, 1);
  });
  screen.FillBack(blue);
  ASSERT_EQ(DoDrawImage(30, 20, pic, 1), 0);
  // Picture pixel 2,2 is at screen 30+2,20+2, inside the red rectangle, and 42,25 is at the
  // circle's centre 12,5.
  EXPECT_EQ(screen.At(32, 22), red);
  EXPECT_EQ(screen.At(42, 25), green);
  EXPECT_EQ(screen.At(30, 20), blue) << "black, the transparent colour, is left out";
  ASSERT_EQ(DoDrawImage(30, 20, pic, 0), 0);
  EXPECT_EQ(screen.At(30, 20), Colour(0, 0, 0));

  screen.FillBack(blue);
  // At scale 2 with no rotation, picture pixels 2..5 of the rectangle cover screen 4..11, and 12
  // is picture pixel 6, past the rectangle's right edge.
  ASSERT_EQ(DoDrawImageRotated(0, 0, 0, 0, 2.0, 0.0, pic, 1, 0), 0);
  EXPECT_EQ(screen.At(4, 4), red) << "scaled by 2";
  EXPECT_EQ(screen.At(11, 11), red);
  EXPECT_EQ(screen.At(12, 12), blue);
  const int part = DoDeriveImage(2, 2, 4, 4, pic);
  screen.FillBack(blue);
  ASSERT_EQ(DoDrawImage(50, 50, part, 1), 0);
  // The 4 x 4 part lies wholly inside the red square, so exactly 16 pixels differ from the blue
  // ground.
  EXPECT_EQ(screen.Differing(blue).size(), 16u);
  EXPECT_EQ(screen.At(53, 53), red);
}

TEST_P(PictureTest, AnAlphaPictureStartsTransparentAndDrawsCoverIt) {
  const uint32_t red = Colour(255, 0, 0), blue = Colour(0, 0, 255);
  // Pixel 1,1 lies in the opaque rectangle, 2,12 on the circle's outline, 4,12 at its unfilled
  // centre and 9,1 in the half-alpha rectangle.
  const int pic = Made(16, 16, 1, [&] {
    DoDrawRectangle(0, 0, 8, 8, red, 1);
    DoDrawCircle(4, 12, 2, red, 0);
    DoSetBlendMode(BlendAlpha, 128);
    DoDrawRectangle(8, 0, 16, 8, red, 1);
    DoSetBlendMode(BlendNone, 0);
  });
  const ColorFormat f = screen.Format();
  auto channel = [&f](uint32_t v, uint32_t mask, int shift, int width) {
    // Scales a channel to 0..255: a 5-bit 31 gives 31*255/31=255, and 15 gives 15*255/31=123.
    return static_cast<int>((v & mask) >> shift) * 255 / ((1 << width) - 1);
  };
  // Drawn with transparent 0 every pixel takes the translucent formula, which
  // brings an opaque one a step short of its colour.
  for (int transparent : {1, 0}) {
    screen.FillBack(blue);
    ASSERT_EQ(DoDrawImage(0, 0, pic, transparent), 0);
    for (const Pixel& at : {Pixel{1, 1}, Pixel{2, 12}}) {
      const uint32_t v = screen.At(at.first, at.second);
      if (transparent) {
        EXPECT_EQ(v, red) << "covered whole at " << at.first << "," << at.second;
      }
      EXPECT_NEAR(channel(v, f.RedMask, f.RedShift, f.RedWidth), 255, 10);
      EXPECT_EQ(channel(v, f.BlueMask, f.BlueShift, f.BlueWidth), 0);
    }
    EXPECT_EQ(screen.At(1, 9), blue) << "never drawn: transparent";
    EXPECT_EQ(screen.At(4, 12), blue) << "inside the outline";
    // Within two steps of a 5-bit channel: each blend rounds down.
    const uint32_t half = screen.At(9, 1);
    EXPECT_NEAR(channel(half, f.RedMask, f.RedShift, f.RedWidth), 127, 17) << "half covered: half red, half blue";
    EXPECT_NEAR(channel(half, f.BlueMask, f.BlueShift, f.BlueWidth), 128, 17);
  }
  // Clearing an alpha picture brings back the start state, with every pixel transparent.
  ASSERT_EQ(DoSetDrawTarget(pic), 0);
  ASSERT_EQ(DoClearDrawTarget(), 0);
  ASSERT_EQ(DoSetDrawTarget(DRAW_TARGET_BACK), 0);
  screen.FillBack(blue);
  ASSERT_EQ(DoDrawImage(0, 0, pic, 0), 0);
  EXPECT_TRUE(screen.Differing(blue).empty()) << "cleared: transparent again";
}

// Where an alpha picture is opaque, every draw into it gives what it gives in
// a picture without alpha: in each blend mode, with brightness, keyed,
// translucent and rotated sources and shapes.
TEST_P(PictureTest, DrawsOntoOpaquePixelsOfAnAlphaPictureGiveThePlainPicturesColours) {
  const uint32_t ground = Colour(70, 140, 210);
  const int sprite = Made(8, 8, 0, [&] {
    DoDrawCircle(4, 4, 3, Colour(250, 200, 20), 1);
    DoDrawLine(0, 7, 8, 0, Colour(30, 255, 90));
  });
  const int soft = Made(8, 8, 1, [&] {
    DoSetBlendMode(BlendAlpha, 90);
    DoDrawRectangle(0, 0, 8, 8, Colour(240, 30, 30), 1);
    DoSetBlendMode(BlendNone, 0);
    DoDrawRectangle(2, 2, 5, 5, Colour(20, 20, 240), 1);
  });
  // Each row holds a blend mode and its parameter, and every mode is run at full and at reduced
  // brightness.
  const int modes[][2] = {{BlendNone, 0}, {BlendAlpha, 100}, {BlendAdd, 200}, {BlendSubtract, 255}, {BlendMultiply, 0}};
  for (int bright : {255, 120}) {
    for (const auto& [mode, p] : modes) {
      auto paint = [&] {
        // The ground rectangle is drawn before the brightness and blend mode are set, so it makes
        // every pixel of the alpha picture opaque.
        DoDrawRectangle(0, 0, 24, 24, ground, 1);
        DoSetBrightness(bright, bright, bright);
        DoSetBlendMode(mode, p);
        DoDrawImage(1, 1, sprite, 1);
        DoDrawImage(12, 1, soft, 1);
        DoDrawImageRotated(12, 16, 4, 4, 1.5, 0.7, sprite, 1, 0);
        DoDrawEllipse(5, 17, 4, 3, Colour(200, 100, 0), 1);
        DoDrawTriangle(0, 23, 10, 12, 10, 23, Colour(10, 250, 250));
        DoSetBlendMode(BlendNone, 0);
        DoSetBrightness(255, 255, 255);
      };
      // Both pictures get the same draws, so any difference can come only from the alpha picture's
      // store.
      const int withAlpha = Made(24, 24, 1, paint), without = Made(24, 24, 0, paint);
      screen.FillBack(0);
      DoDrawImage(0, 0, withAlpha, 1);  // opaque pixels copied as they are
      DoDrawImage(40, 0, without, 0);
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
          ASSERT_EQ(screen.At(x, y), screen.At(40 + x, y)) << "mode " << mode << " bright " << bright << " at " << x << "," << y;
        }
      }
      // Deleting both pictures on each of the ten passes keeps their slots from piling up.
      DoDeleteImage(withAlpha);
      DoDeleteImage(without);
    }
  }
}

// Runs each picture test once on a 16-bit screen and once on a 32-bit one.
INSTANTIATE_TEST_SUITE_P(Depths, PictureTest, ::testing::Values(16, 32), DepthName);

// ---- on the 16-bit screen of the graph fixture, with files ----

class PictureHandleTest : public GraphTest {
 protected:
  int LoadSquare() {
    // A 6 x 5 picture of one colour, so any pixel that comes from it can be checked against that
    // single value.
    WriteBmp("square.bmp", 6, 5, [](int, int) { return Rgba8{200, 100, 50, 255}; });
    return DoLoadImageFile("square.bmp");
  }
  int MadeRed(int w, int h) {
    const int pic = DoMakeImage(w, h, 0);
    DoSetDrawTarget(pic);
    DoDrawRectangle(0, 0, w, h, Rgb565(255, 0, 0), 1);
    DoSetDrawTarget(DRAW_TARGET_BACK);
    return pic;
  }
};

TEST_F(PictureHandleTest, MakeImageRefusesSizesOutOfRangeWithALogLine) {
  testsupport::PrepareTestLog(dir);
  // Refused: a zero side, a negative side, 32768 on either side, and 6000 x 6000, which passes the
  // memory budget though both sides are in range.
  const int refused[][2] = {{0, 1}, {1, 0}, {-5, 5}, {32768, 1}, {1, 32768}, {6000, 6000}};
  for (const auto& [w, h] : refused) EXPECT_EQ(DoMakeImage(w, h, 1), -1) << w << " x " << h;
  const std::string log = testsupport::WithoutStamps(testsupport::ReadFileBytes(dir + "/AppLog.txt"));
  EXPECT_NE(log.find("指定のサイズのグラフィックは作成できません：-5 x 5\r\n"_sjis), std::string::npos) << log;
  EXPECT_NE(log.find("指定のサイズのグラフィックは作成できません：6000 x 6000\r\n"_sjis), std::string::npos) << log;
  EXPECT_EQ(LiveGraphCount(), baseGraphs);
  // 32767 is the longest side accepted, as long as the other side keeps the size small.
  for (const auto& [w, h] : {std::pair{32767, 1}, std::pair{1, 32767}}) {
    const int pic = DoMakeImage(w, h, 0);
    EXPECT_NE(pic, -1) << w << " x " << h;
    EXPECT_EQ(DoDeleteImage(pic), 0);
  }
}

TEST_F(PictureHandleTest, GetImageSizeReadsAnyPicture) {
  const int loaded = LoadSquare(), made = DoMakeImage(20, 9, 1), derived = DoDeriveImage(3, 1, 10, 10, loaded);
  ASSERT_NE(derived, -1);
  const int deleted = DoMakeImage(4, 4, 0);
  DoDeleteImage(deleted);
  struct Case {
    int graph, result, w, h;
  };
  // A 10 x 10 rectangle at 3,1 in the 6 x 5 picture is cut to 3 x 4. On failure w and h keep their
  // -7, which shows that nothing was written.
  const Case cases[] = {{loaded, 0, 6, 5}, {made, 0, 20, 9}, {derived, 0, 3, 4}, {deleted, -1, -7, -7},
                        {-1, -1, -7, -7}, {loaded & 0xFFFF, -1, -7, -7}, {DRAW_TARGET_BACK, -1, -7, -7}};
  for (const Case& c : cases) {
    int w = -7, h = -7;
    EXPECT_EQ(DoGetImageSize(c.graph, &w, &h), c.result) << std::hex << c.graph;
    EXPECT_EQ(w, c.w) << std::hex << c.graph;
    EXPECT_EQ(h, c.h) << std::hex << c.graph;
  }
  int w = 0;
  // Either output pointer may be null, and then only the other is filled.
  EXPECT_EQ(DoGetImageSize(made, &w, nullptr), 0);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(DoGetImageSize(made, nullptr, nullptr), 0);
}

// The shared pixels live until their last picture goes; a deleted handle is
// refused everywhere, also once its slot holds a new picture.
TEST_F(PictureHandleTest, ADerivedPictureKeepsThePixelsOfADeletedSource) {
  // Runs once with a made source and once with a loaded one, since both may share their pixels
  // with a derived part.
  for (bool made : {true, false}) {
    const int source = made ? MadeRed(8, 8) : LoadSquare();
    const uint16_t colour = made ? Rgb565(255, 0, 0) : Rgb565(200, 100, 50);
    const int part = DoDeriveImage(1, 1, 4, 3, source);
    ASSERT_NE(part, -1);
    ASSERT_EQ(DoDeleteImage(source), 0);
    screen.FillBack(0);
    EXPECT_EQ(DoDrawImage(10, 10, part, 0), 0);
    EXPECT_EQ(screen.At(10, 10), colour);
    EXPECT_EQ(screen.At(13, 12), colour);
    // The 4 x 3 part drawn at 10,10 covers x 10..13 and y 10..12, so x 14 keeps the cleared value.
    EXPECT_EQ(screen.At(14, 12), 0);
    EXPECT_EQ(DoDrawImage(0, 0, source, 0), -1);
    EXPECT_EQ(DoDeriveImage(0, 0, 2, 2, source), -1);
    EXPECT_EQ(DoSetDrawTarget(source), -1);
    EXPECT_EQ(DoGetImageSize(source, nullptr, nullptr), -1);
    EXPECT_EQ(DoDeleteImage(source), -1) << "deleted twice";
    EXPECT_EQ(DoDeleteImage(part), 0);
    EXPECT_EQ(LiveGraphCount(), baseGraphs);
  }
}

TEST_F(PictureHandleTest, ADeletedSlotIsReusedUnderANewCheckNumber) {
  const int first = DoMakeImage(4, 4, 0);
  ASSERT_EQ(DoDeleteImage(first), 0);
  const int second = DoMakeImage(5, 5, 0);
  // The freed slot is taken again, but its handle carries a new id, so the old handle is refused.
  EXPECT_EQ(HandleIndex(second), HandleIndex(first)) << "the slot is taken again";
  EXPECT_NE(second, first);
  EXPECT_EQ(DoGetImageSize(first, nullptr, nullptr), -1);
  EXPECT_EQ(DoDeleteImage(first), -1);
  int w = 0;
  EXPECT_EQ(DoGetImageSize(second, &w, nullptr), 0);
  EXPECT_EQ(w, 5);
}

TEST_F(PictureHandleTest, DeletingTheDrawTargetSelectsTheBackBuffer) {
  const int pic = DoMakeImage(16, 16, 0);
  ASSERT_EQ(DoSetDrawTarget(pic), 0);
  ASSERT_EQ(DoDeleteImage(pic), 0);
  // With the target gone, the back buffer becomes the target again, and its drawing area spans the
  // full screen width.
  EXPECT_EQ(CurrentDrawTarget(), DRAW_TARGET_BACK);
  EXPECT_EQ(Draw().area.right, MemoryScreen::kW);
  screen.FillBack(0);
  EXPECT_EQ(DoDrawPixel(100, 100, 0xFFFF), 0);
  EXPECT_EQ(screen.At(100, 100), 0xFFFF);
}

TEST_F(PictureHandleTest, TheLibrarysOwnPicturesCannotBeDeleted) {
  GraphState& st = Graphs();
  int fontScreen = -1;
  // Searches the slots below the high-water mark for the graph marked as the default font's
  // screen.
  for (int i = 0; i < st.graphs.highWater; ++i) {
    if (st.graphs.slots[i] && st.graphs.slots[i]->fontScreen) fontScreen = st.graphs.slots[i]->handle;
  }
  ASSERT_NE(fontScreen, -1) << "the default font's screen";
  EXPECT_EQ(DoDeleteImage(fontScreen), -1);
  EXPECT_NE(GraphFromHandle(fontScreen), nullptr);
}

// A made picture has no file to come back from: it keeps its pixels when the
// display is lost, while a loaded one is read again.
TEST_F(PictureHandleTest, AMadePictureKeepsItsPixelsThroughADeviceLoss) {
  const int pic = MadeRed(8, 8), loaded = LoadSquare();
  // Releasing, recreating and reloading in this order; the loaded picture is read again from
  // square.bmp, which is still in the test's directory.
  ReleaseGraphSurfaces();
  RecreateGraphSurfaces();
  ReloadAllGraphs();
  screen.FillBack(0);
  DoDrawImage(0, 0, pic, 0);
  DoDrawImage(20, 0, loaded, 0);
  EXPECT_EQ(screen.At(7, 7), Rgb565(255, 0, 0));
  EXPECT_EQ(screen.At(20, 0), Rgb565(200, 100, 50));
}

}  // namespace
}  // namespace graphtest
