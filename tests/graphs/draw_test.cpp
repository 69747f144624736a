// Drawing graphs onto the draw target.
#include <cmath>

#include "graph_fixture.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph.h"
#include "graphics/graph_manager.h"
#include "text/text_graphics.h"

namespace graphtest {
namespace {

using namespace gamelib;

// Column x of the picture is blue x * 4, row y green y * 8 (both wrapping);
// red 8 keeps every pixel off the transparent black.
Rgba8 Ramp(int x, int y) { return {8, uint8_t(y * 8), uint8_t(x * 4), 255}; }

class DrawTest : public GraphTest {
 protected:
  // Writes the ramp as a BMP in the working directory and loads it; -1 means the load failed.
  int LoadRamp(int w, int h) {
    WriteBmp("ramp.bmp", w, h, Ramp);
    return DoLoadImageFile("ramp.bmp");
  }
  // The 16-bit value a ramp pixel should show once drawn.
  uint16_t RampAt(int x, int y) const { return Rgb565(8, uint8_t(y * 8), uint8_t(x * 4)); }
};

TEST_F(DrawTest, MirroredRectShowsSourceColumnsBackwards) {
  const int g = LoadRamp(64, 16);
  ASSERT_NE(g, -1);
  screen.FillBack(0xFFFF);
  // Source columns 10 to 29 drawn mirrored at x 100: screen x 100 shows column 29 and x 105 shows
  // 29 - 5 = 24, while columns 99 and 120 on either side stay white.
  EXPECT_EQ(DoDrawImageRect(100, 50, 10, 0, 20, 16, g, 0, 1), 0);
  for (int x = 100; x < 120; ++x) EXPECT_EQ(screen.At(x, 55), RampAt(29 - (x - 100), 5)) << "x " << x;
  EXPECT_EQ(screen.At(99, 55), 0xFFFF);
  EXPECT_EQ(screen.At(120, 55), 0xFFFF);
  EXPECT_EQ(DoDrawImageRect(0, 0, 10, 2, 20, 4, g, 0, 0), 0);
  EXPECT_EQ(screen.At(0, 0), RampAt(10, 2));
  EXPECT_EQ(screen.At(19, 3), RampAt(29, 5));
  EXPECT_EQ(screen.At(20, 0), 0xFFFF);
  EXPECT_EQ(Draw().area.right, 320) << "the draw area is restored";
}

TEST_F(DrawTest, RectScaledDoublesAndMirrors) {
  const int g = LoadRamp(160, 120);
  ASSERT_NE(g, -1);
  // A 160 × 120 source stretched to 320 × 240 covers a 2 × 2 block per pixel: source (37, 90)
  // fills (74, 180) to (75, 181).
  EXPECT_EQ(DoDrawImageRectScaled(0, 0, 320, 240, 0, 0, 160, 120, g, 1), 0);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {37, 90}, {159, 119}, {60, 3}}) {
    EXPECT_EQ(screen.At(2 * x, 2 * y), RampAt(x, y)) << x << "," << y;
    EXPECT_EQ(screen.At(2 * x + 1, 2 * y + 1), RampAt(x, y)) << x << "," << y;
  }
  // Left edge 320 and right edge 0 mirror the draw, so source column x ends up at 319 - 2x.
  EXPECT_EQ(DoDrawImageRectScaled(320, 0, 0, 240, 0, 0, 160, 120, g, 1), 0);
  for (const auto& [x, y] : {std::pair{0, 0}, {37, 90}, {159, 119}}) {
    EXPECT_EQ(screen.At(319 - 2 * x, 2 * y), RampAt(x, y)) << "mirrored " << x << "," << y;
  }
}

TEST_F(DrawTest, DrawsOutsideTheAreaDoNothing) {
  const int g = LoadRamp(8, 8);
  screen.FillBack(0x1234);
  EXPECT_EQ(DoDrawImage(400, 10, g, 0), 0);
  EXPECT_EQ(DoDrawImage(-8, 0, g, 0), 0);
  EXPECT_EQ(DoDrawImageRotated(500, 10, 0, 0, 2.0, 0.0, g, 0, 0), -1) << "stretched draws report it";
  EXPECT_EQ(DrawGraphStretched(-40, 0, -20, 20, g, 0), -1);
  EXPECT_EQ(DoDrawImageRect(10, 10, 0, 0, 0, 8, g, 0, 0), 0) << "an empty rectangle draws nothing";
  EXPECT_EQ(DoDrawImageRectScaled(0, 0, 50, 50, 0, 0, 0, 8, g, 0), 0) << "no source width: nothing, no division";
  EXPECT_EQ(DoDrawImage(INT32_MAX, INT32_MIN, g, 0), 0);
  EXPECT_EQ(DoDrawImageRect(INT32_MAX, 0, INT32_MIN, 0, INT32_MAX, 8, g, 0, 1), 0);
  EXPECT_EQ(DoDrawImageRotated(-100000, 0, 0, 0, 1e30, 0.0, g, 0, 0), -1);
  EXPECT_EQ(DoDrawImageRotated(-100000, 0, 0, 0, 1e30, 1.0, g, 0, 0), -1) << "beyond the renderer's fixed point";
  EXPECT_EQ(DoDrawImageRotated(10, 10, 0, 0, 1.0, std::nan(""), g, 0, 0), -1);
  EXPECT_EQ(DoDrawImageRotated(INT32_MAX, 0, INT32_MIN, 0, 1.0, 0.0, g, 0, 0), 0) << "far off, not wrapped round";
  EXPECT_EQ(DoDrawImageRotated(INT32_MIN, 0, INT32_MAX, 0, 1.0, 0.0, g, 0, 1), -1) << "far off, mirrored";
  // None of the draws above may have touched the back buffer, whatever they returned.
  for (uint16_t v : screen.back) ASSERT_EQ(v, 0x1234);
  // A scale of 1e-300 collapses the graph to its centre.
  EXPECT_EQ(DoDrawImageRotated(100, 100, 4, 4, 1e-300, 1.0, g, 0, 0), 0);
  int changed = 0;
  for (uint16_t v : screen.back) changed += v != 0x1234;
  EXPECT_LE(changed, 1) << "a graph shrunk to nothing shows at most its centre pixel";
}

TEST_F(DrawTest, BlendChoosesBetweenPlainCopyAndRenderer) {
  const int g = LoadRamp(4, 4);
  screen.FillBack(Rgb565(0, 0, 0));
  DoSetBlendMode(1, 255);
  // FastCopyCount counts draws that took the plain-copy path rather than the renderer.
  int before = FastCopyCount();
  EXPECT_EQ(DoDrawImage(0, 0, g, 0), 0);
  EXPECT_EQ(FastCopyCount(), before + 1) << "alpha 255 is a plain copy";
  EXPECT_EQ(screen.At(3, 3), RampAt(3, 3));
  screen.FillBack(0x0841);
  DoSetBlendMode(1, 0);
  before = FastCopyCount();
  EXPECT_EQ(DoDrawImage(0, 0, g, 0), 0);
  EXPECT_EQ(FastCopyCount(), before);
  EXPECT_EQ(screen.At(3, 3), 0x0841) << "alpha 0 draws nothing";
  DoSetBlendMode(0, 0);
  DoSetBrightness(128, 128, 128);
  EXPECT_EQ(DoDrawImage(0, 0, g, 0), 0);
  EXPECT_NE(screen.At(3, 3), RampAt(3, 3)) << "brightness goes through the renderer";
}

TEST_F(DrawTest, BrightnessAndBlendParameterAreClamped) {
  DoSetBrightness(900, 900, 900);
  // Each channel is clamped to 0..255 and packed as 0xRRGGBB: (-5, 0, 300) becomes 0x0000FF.
  EXPECT_EQ(Draw().brightness, 0xFFFFFFu);
  DoSetBrightness(-5, 0, 300);
  EXPECT_EQ(Draw().brightness, 0x0000FFu);
  DoSetBlendMode(2, 999);
  EXPECT_EQ(Draw().blendParam, 255);
  DoSetBlendMode(1, -4);
  EXPECT_EQ(Draw().blendParam, 0);
}

TEST_F(DrawTest, ModeChangeResetsTheDrawState) {
  DoSetBlendMode(3, 77);
  DoSetBrightness(1, 2, 3);
  // Ending and restarting the manager must put the draw state back to the front target, no blend,
  // full brightness and a 320 × 240 area.
  TermGraphManager();
  InitGraphManager();
  EXPECT_EQ(Draw().target, DRAW_TARGET_FRONT);
  EXPECT_EQ(Draw().blendMode, 0);
  EXPECT_EQ(Draw().blendParam, 0);
  EXPECT_EQ(Draw().brightness, 0xFFFFFFu);
  EXPECT_EQ(Draw().area.right, 320);
  EXPECT_EQ(Draw().area.bottom, 240);
}

TEST_F(DrawTest, GraphTargetsTakeDrawsAndTheirOwnArea) {
  const int src = LoadRamp(8, 8);
  // Only graphs created while drawValid is set can be draw targets; it is cleared again so later
  // graphs in the test are plain ones.
  GraphCreationOptions().drawValid = 1;
  const int canvas = CreateGraph(16, 16, 0, 0);
  GraphCreationOptions().drawValid = 0;
  ASSERT_NE(canvas, -1);
  EXPECT_EQ(DoSetDrawTarget(canvas), 0);
  EXPECT_EQ(Draw().area.right, 16);
  EXPECT_EQ(DoClearDrawTarget(), 0);
  // The canvas was cleared to 0 first, so the 8 × 8 ramp covers canvas pixels 4 to 11 and
  // everything else stays black.
  EXPECT_EQ(DoDrawImage(4, 4, src, 0), 0);
  EXPECT_EQ(DoSetDrawTarget(12345), -1);
  EXPECT_EQ(Draw().target, canvas) << "a refused target keeps the previous one";
  EXPECT_EQ(DoSetDrawTarget(DRAW_TARGET_BACK), 0);
  screen.FillBack(0xFFFF);
  // Drawn without transparency, the canvas's black border overwrites the white fill; hence 0 at
  // (0, 0) and (12, 12).
  EXPECT_EQ(DoDrawImage(0, 0, canvas, 0), 0);
  EXPECT_EQ(screen.At(0, 0), 0);
  EXPECT_EQ(screen.At(4, 4), RampAt(0, 0));
  EXPECT_EQ(screen.At(11, 11), RampAt(7, 7));
  EXPECT_EQ(screen.At(12, 12), 0);
}

TEST_F(DrawTest, RotationByHalfATurnFlipsBothAxes) {
  const int g = LoadRamp(8, 6);
  screen.FillBack(0xFFFF);
  // With angle 0 the source centre (4, 3) sits at (100, 100), so source (0, 0) lands on (96, 97).
  EXPECT_EQ(DoDrawImageRotated(100, 100, 4, 3, 1.0, 0.0, g, 0, 0), 0);
  EXPECT_EQ(screen.At(96, 97), RampAt(0, 0));
  screen.FillBack(0xFFFF);
  EXPECT_EQ(DoDrawImageRotated(100, 100, 4, 3, 1.0, M_PI, g, 0, 0), 0);
  int drawn = 0;
  for (int y = 90; y < 110; ++y) {
    for (int x = 90; x < 110; ++x) drawn += screen.At(x, y) != 0xFFFF;
  }
  EXPECT_EQ(drawn, 48) << "every pixel of the 8 x 6 picture lands once";
  // The source point (w / 2, h / 2) lands on the centre; the rest turns around it.
  EXPECT_EQ(screen.At(100, 100), RampAt(4, 3));
  // A half turn sends source (sx, sy) to (104 - sx, 103 - sy): (1, 1) to (103, 102), (7, 5) to
  // (97, 98).
  EXPECT_EQ(screen.At(103, 102), RampAt(1, 1));
  EXPECT_EQ(screen.At(104, 103), RampAt(0, 0));
  EXPECT_EQ(screen.At(97, 98), RampAt(7, 5));
}

TEST_F(DrawTest, AlphaGraphsBlendPerPixel) {
  // The three pixels are white with alpha 0, 255 and 128, so they should show as untouched, full
  // white and something between.
  WriteBgra("a.bgra", 3, 1, [](int x, int) { return Rgba8{255, 255, 255, uint8_t(x == 0 ? 0 : x == 1 ? 255 : 128)}; });
  const int g = DoLoadImageFile("a.bgra");
  ASSERT_NE(g, -1);
  screen.FillBack(0);
  EXPECT_EQ(DoDrawImage(0, 0, g, 1), 0);
  EXPECT_EQ(screen.At(0, 0), 0);
  EXPECT_EQ(screen.At(1, 0), 0xFFFF);
  const uint16_t half = screen.At(2, 0);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 0xFFFF);
}

// The display is lost in full screen: every store is released and made again
// blank, then every graph comes back from its file and the frame is the same.
TEST_F(DrawTest, DeviceLossReloadsEveryGraphFromItsFile) {
  const int ramp = LoadRamp(32, 16);
  // A derived part and an alpha graph are included so the reload has to cover more than a plain
  // loaded file.
  const int part = DoDeriveImage(8, 4, 10, 6, ramp);
  WriteBgra("alpha.bgra", 4, 4, [](int x, int y) { return Rgba8{uint8_t(x * 60), 0, uint8_t(y * 60), 200}; });
  const int alpha = DoLoadImageFile("alpha.bgra");
  ASSERT_NE(alpha, -1);
  auto frame = [&] {
    DoClearDrawTarget();
    DoDrawImage(0, 0, ramp, 0);
    DoDrawImage(50, 50, part, 0);
    DoDrawImage(100, 10, alpha, 1);
    return screen.back;
  };
  const std::vector<uint16_t> before = frame();
  // Release then recreate models losing and regaining the display: the stores exist again but hold
  // no pixels.
  ReleaseGraphSurfaces();
  RecreateGraphSurfaces();
  EXPECT_NE(frame(), before) << "the stores came back blank";
  ReloadAllGraphs();
  EXPECT_EQ(frame(), before);
  // After the reload no graph may still be waiting to be reloaded.
  EXPECT_EQ(GraphFromHandle(ramp)->reloadPending, 0);
}

}  // namespace
}  // namespace graphtest

namespace graphtest {
namespace {

// The text layer writes glyphs into a font screen graph and draws it keyed.
TEST_F(DrawTest, TextLayerWritesAFontScreenAndDrawsItKeyed) {
  platform::Install<TextGraphics>(nullptr);
  TextGraphics& gfx = TextGfx();
  EXPECT_TRUE(gfx.Running());
  EXPECT_EQ(gfx.ScreenBits(), 16);
  const int fs = gfx.CreateFontScreen(8, 2, 16, false);
  ASSERT_NE(fs, -1);
  TextSurface surface;
  ASSERT_TRUE(gfx.Lock(fs, {0, 0, 8, 2}, &surface));
  ASSERT_EQ(surface.format.ColorBitDepth, 16);
  // Odd columns are red, even ones 0x0001, which is then made the colour key.
  for (int x = 0; x < 8; ++x) reinterpret_cast<uint16_t*>(surface.pixels)[x] = x % 2 ? 0xF800 : 0x0001;
  gfx.Unlock(fs);
  gfx.SetColorKey(fs, 0x0001);
  EXPECT_EQ(gfx.ColorKey(fs), 0x0001u);
  screen.FillBack(0x07E0);
  DoSetBrightness(10, 10, 10);
  // The clip rectangle narrows the draw to x 20 to 25 of row 30; brightness 10 was set just before
  // to show that keyed text ignores it.
  EXPECT_EQ(gfx.DrawKeyed(fs, 20, 30, {20, 30, 26, 31}), 0);
  EXPECT_EQ(screen.At(20, 30), 0x07E0) << "key colour skipped";
  EXPECT_EQ(screen.At(21, 30), 0xF800) << "full brightness for this draw";
  EXPECT_EQ(screen.At(27, 30), 0x07E0) << "outside the narrowed area";
  // The global brightness is still the one set before the text draw.
  EXPECT_EQ(Draw().brightness, 0x0A0A0Au);
  gfx.DeleteGraph(fs);
}

}  // namespace
}  // namespace graphtest

namespace graphtest {
namespace {

// In software-screen mode every store is a MEMIMG; an 8-bit picture keeps its
// indices and keys the first palette entry equal to the transparent colour.
TEST_F(DrawTest, SoftwareScreenKeysPaletteImagesByIndex) {
  // The software-screen flag is read when the manager starts, so the manager must be ended and
  // started again around the change.
  TermGraphManager();
  screen.software = true;
  InitGraphManager();
  DoSetDrawTarget(DRAW_TARGET_BACK);
  std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0,
                              1, 0, 8, 0};
  bmp.resize(54, 0);
  for (int i = 0; i < 256; ++i) bmp.insert(bmp.end(), {uint8_t(i == 5 ? 0 : i), uint8_t(i == 5 ? 255 : 0), 0, 0});
  bmp.insert(bmp.end(), {4, 5, 6, 0});  // blue 4, the green entry, blue 6
  WriteFile("p.bmp", bmp);
  // Set before loading, so the palette index that matches green (5) becomes the graph's key.
  DoSetTransparentColor(0, 255, 0);
  const int g = DoLoadImageFile("p.bmp");
  ASSERT_NE(g, -1);
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  ASSERT_TRUE(GraphStore(g, &part, &s));
  EXPECT_EQ(s->useMemImg, 1);
  EXPECT_EQ(s->image.paletteFlag, 1);
  EXPECT_EQ(s->image.transColor, 5u);
  screen.FillBack(Rgb565(255, 0, 0));
  // With transparency on, the keyed middle pixel leaves the red background showing; drawn without
  // it, the same pixel comes out green.
  EXPECT_EQ(DoDrawImage(10, 10, g, 1), 0);
  EXPECT_EQ(screen.At(10, 10), Rgb565(0, 0, 4));
  EXPECT_EQ(screen.At(11, 10), Rgb565(255, 0, 0));
  EXPECT_EQ(screen.At(12, 10), Rgb565(0, 0, 6));
  EXPECT_EQ(DoDrawImage(10, 11, g, 0), 0);
  EXPECT_EQ(screen.At(11, 11), Rgb565(0, 255, 0));
}

// A DDS of 3:3:2 pixels is kept as its one-byte pixels (a palette store),
// yet each shows its channels widened straight to 5:6:5, as the pixels of a
// 16-bit DDS of the same masks would be: 3-bit red 2 is 5-bit 8 (not the 9 of
// a detour through 8 bits), 2-bit blue 2 is 20. In a plain screen store and
// in a software screen's palette store alike; green, the transparent colour,
// keeps its key.
TEST_F(DrawTest, ThreeThreeTwoPixelsWidenStraightToTheScreen) {
  std::vector<uint8_t> dds = {'D', 'D', 'S', ' '};
  auto put32 = [&dds](uint32_t v) {
    for (int i = 0; i < 4; ++i) dds.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // 16 × 16 pixels holding every byte value once, so value v sits at (v % 16, v / 16).
  for (uint32_t v : {124u, 0x1007u, 16u, 16u}) put32(v);  // header size, flags, height, width
  for (int i = 0; i < 14; ++i) put32(0);
  for (uint32_t v : {32u, 0x40u, 0u, 8u, 0xE0u, 0x1Cu, 0x03u, 0u}) put32(v);  // RGB, 8 bits, the masks
  for (int i = 0; i < 5; ++i) put32(0);
  for (int i = 0; i < 256; ++i) dds.push_back(static_cast<uint8_t>(i));
  WriteFile("rgb332.dds", dds);
  // Each channel is widened by integer scaling to its full range: 3-bit red 2 gives 2 × 31 / 7 =
  // 8, and 2-bit blue 2 gives 2 × 31 / 3 = 20.
  auto shown = [](int v) {
    const int r = v >> 5, g = (v >> 2) & 7, b = v & 3;
    return static_cast<uint16_t>((r * 31 / 7) << 11 | (g * 63 / 7) << 5 | b * 31 / 3);
  };
  for (const bool software : {false, true}) {
    // The manager is restarted for each mode so that each load goes into the store type that mode
    // uses.
    TermGraphManager();
    screen.software = software;
    InitGraphManager();
    DoSetDrawTarget(DRAW_TARGET_BACK);
    DoSetTransparentColor(0, 255, 0);
    const int g = DoLoadImageFile("rgb332.dds");
    ASSERT_NE(g, -1);
    // Filling with 1 makes keyed pixels distinguishable, since 1 is not a widened value any 3:3:2
    // pixel here can give.
    screen.FillBack(1);
    EXPECT_EQ(DoDrawImage(0, 0, g, 1), 0);
    int wrong = 0;
    for (int v = 0; v < 256; ++v) {
      // 0x1C is red 0, green 7, blue 0: pure green, the transparent colour, so the fill stays
      // visible there.
      const uint16_t want = v == 0x1C ? 1 : shown(v);
      // Only the first four mismatches are reported, to keep a failing run readable.
      if (screen.At(v % 16, v / 16) != want && ++wrong <= 4) {
        ADD_FAILURE() << (software ? "software screen" : "plain store") << ": pixel value 0x" << std::hex << v
                      << " shows 0x" << screen.At(v % 16, v / 16) << ", want 0x" << want;
      }
    }
    EXPECT_EQ(wrong, 0) << (software ? "software screen" : "plain store");
    // 0x5E splits into red 2, green 7 and blue 2, which should widen to 8, 63 and 20.
    EXPECT_EQ(screen.At(0x5E % 16, 0x5E / 16), 8 << 11 | 63 << 5 | 20);
  }
}

}  // namespace
}  // namespace graphtest
