// The library on the real platform services, headless with SDL's dummy video
// driver: what reaches the window is read back from its renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "lib/bmp_file.h"
#include "lib/log_capture.h"
#include "platform/host_services.h"
#include "platform/window.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_window.h"
#include "temp_dir.h"

namespace {

struct Rgb {
  int r, g, b;
};

// A 2 x 2 BMP: top row a, b; bottom row c, d.
void WriteTinyBmp(const std::string& path, Rgb a, Rgb b, Rgb c, Rgb d) {
  const Rgb rows[2][2] = {{a, b}, {c, d}};
  ASSERT_TRUE(testsupport::WriteBmp24(path, 2, 2, [&rows](int x, int y) {
    const Rgb& p = rows[y][x];
    return testsupport::Rgb8{static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b)};
  })) << path;
}

class SdlScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The running-copy lock lives here: another program's run must not refuse this one.
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    platform::Install(platform::SdlServices());
    display = static_cast<platform::SdlDisplay*>(platform::Installed<platform::Display>());
    SetAppLogEnabled(0);
  }
  void TearDown() override {
    LibEnd();
  }

  // The colour the window shows at screen pixel (x, y) of a w x h screen
  // that the display scaled to fit and centred.
  Rgb Shown(const std::vector<uint32_t>& window, int ww, int wh, int w, int h, int x, int y) {
    int scale = 1;
    while ((scale + 1) * w <= ww && (scale + 1) * h <= wh) ++scale;
    const int left = (ww - scale * w) / 2, top = (wh - scale * h) / 2;
    const uint32_t v = window[static_cast<size_t>(top + y * scale) * ww + left + x * scale];
    return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)};
  }

  testsupport::TempWorkingDir dir{"zumbat-sdl-screen"};
  platform::SdlDisplay* display = nullptr;
};

std::string Text(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// An 8-bit full screen: indices into the library's 256 colours (3 bits of
// red, 3 of green, 2 of blue), the nearest of them for every colour asked for,
// and the palette's colours on the window.
TEST_F(SdlScreenTest, EightBitScreenPresentsThroughItsPalette) {
  ASSERT_EQ(0, SetScreenMode(320, 240, 8, 0));
  ASSERT_EQ(0, LibInit());
  ASSERT_EQ(8u, GetScreenPixelFormat()->RGBBitCount);
  const unsigned red = MakeColor(255, 0, 0), green = MakeColor(0, 255, 0);
  EXPECT_EQ(0xE0u, red);
  EXPECT_EQ(0x1Cu, green);
  EXPECT_EQ(0xFFu, MakeColor(255, 255, 255));
  EXPECT_EQ(MakeColor(109, 145, 170), MakeColor(100, 150, 200)) << "the nearest entry";

  WriteTinyBmp("tiny.bmp", {0, 0, 255}, {255, 255, 255}, {100, 150, 200}, {0, 0, 0});
  const int tiny = LoadImageFile("tiny.bmp");
  ASSERT_NE(-1, tiny);
  ASSERT_EQ(0, SetDrawTarget(DRAW_TARGET_BACK));
  ASSERT_EQ(0, ClearDrawTarget());
  EXPECT_EQ(0, DrawRectangle(0, 0, 160, 120, red, 1));
  EXPECT_EQ(0, DrawRectangle(160, 0, 320, 120, green, 1));
  EXPECT_EQ(0, DrawImageRectScaled(100, 150, 140, 190, 0, 0, 2, 2, tiny, 1));
  EXPECT_EQ(0, PresentScreen());

  std::vector<uint32_t> window;
  int ww = 0, wh = 0;
  ASSERT_TRUE(display->ReadWindow(&window, &ww, &wh));
  const struct {
    int x, y;
    Rgb expected;
  } probes[] = {
      {10, 10, {255, 0, 0}},       {300, 100, {0, 255, 0}},     {10, 200, {0, 0, 0}},
      {105, 155, {0, 0, 255}},     {125, 155, {255, 255, 255}}, {105, 175, {109, 145, 170}},
      {125, 175, {0, 0, 0}},  // transparent black: the cleared screen shows through
  };
  for (const auto& p : probes) {
    EXPECT_EQ(Text(p.expected), Text(Shown(window, ww, wh, 320, 240, p.x, p.y))) << "at " << p.x << "," << p.y;
  }
}

// 16-bit full screen and a 32-bit desktop window at scale 2: the channels
// arrive in their places and the picture fills its destination.
TEST_F(SdlScreenTest, SixteenAndThirtyTwoBitFramesReachTheWindow) {
  struct Case {
    const char* name;
    int windowed;
    double scale;
    unsigned bits;
  } cases[] = {{"full screen, 16 bits", 0, 1.0, 16}, {"window at scale 2, the desktop's 32 bits", 1, 2.0, 32}};
  for (const Case& c : cases) {
    SetWindowScale(c.scale);
    ChangeWindowMode(c.windowed);
    ASSERT_EQ(0, SetScreenMode(320, 240, 16, 0));
    ASSERT_EQ(0, LibInit()) << c.name;
    EXPECT_EQ(c.bits, GetScreenPixelFormat()->RGBBitCount) << c.name;
    ASSERT_EQ(0, SetDrawTarget(DRAW_TARGET_BACK));
    ClearDrawTarget();
    DrawRectangle(0, 0, 100, 100, MakeColor(248, 0, 0), 1);
    DrawRectangle(100, 0, 200, 100, MakeColor(0, 252, 0), 1);
    DrawRectangle(200, 0, 320, 100, MakeColor(0, 0, 248), 1);
    DrawRectangle(0, 100, 320, 240, MakeColor(64, 128, 200), 1);
    EXPECT_EQ(0, PresentScreen());
    std::vector<uint32_t> window;
    int ww = 0, wh = 0;
    ASSERT_TRUE(display->ReadWindow(&window, &ww, &wh)) << c.name;
    if (c.windowed) {
      EXPECT_EQ(640, ww) << c.name;
      EXPECT_EQ(480, wh) << c.name;
    }
    const struct {
      int x, y;
      Rgb expected;
    } probes[] = {{0, 0, {248, 0, 0}}, {150, 50, {0, 252, 0}}, {319, 99, {0, 0, 248}}, {319, 239, {64, 128, 200}}};
    // A 5:6:5 channel reaches the 8-bit window as the display widens it.
    auto onScreen = [&c](Rgb v) {
      if (c.bits == 32) return v;
      return Rgb{(v.r >> 3) * 255 / 31, (v.g >> 2) * 255 / 63, (v.b >> 3) * 255 / 31};
    };
    for (const auto& p : probes) {
      EXPECT_EQ(Text(onScreen(p.expected)), Text(Shown(window, ww, wh, 320, 240, p.x, p.y)))
          << c.name << " at " << p.x << "," << p.y;
    }
    LibEnd();
  }
}

// The software renderer's window shows a 32-bit or 5:6:5 picture the same
// whether it went through the renderer's texture (while present sync is asked
// for) or straight into the window's surface: every pixel of the window,
// picture and black bars, at scale 1, 2 and 3, stretched, and centred in a
// larger window.
TEST_F(SdlScreenTest, PictureOnTheWindowSurfaceMatchesTheRenderersCopy) {
  SetWindowScale(1.0);
  ChangeWindowMode(1);
  ASSERT_EQ(0, SetScreenMode(320, 240, 16, 0));
  ASSERT_EQ(0, LibInit());
  constexpr int kW = 320, kH = 240;
  std::vector<uint32_t> pixels(kW * kH);
  uint32_t seed = 12345;
  for (uint32_t& v : pixels) v = (seed = seed * 1103515245u + 12345u);
  const struct {
    const char* name;
    int windowW, windowH, destW, destH;
  } cases[] = {{"scale 1", kW, kH, kW, kH},
               {"scale 2", 2 * kW, 2 * kH, 2 * kW, 2 * kH},
               {"scale 3", 3 * kW, 3 * kH, 3 * kW, 3 * kH},
               {"stretched to the window asked for", 700, 500, 700, 500},
               {"scale 2 in a resized window, centred on black", 700, 500, 2 * kW, 2 * kH}};
  for (int bits : {32, 16})
  for (const auto& c : cases) {
    SCOPED_TRACE(bits);
    platform::Picture picture;
    picture.pixels = pixels.data();
    picture.pitch = kW * bits / 8;
    picture.width = kW;
    picture.height = kH;
    picture.bitsPerPixel = bits;
    SDL_SetWindowSize(platform::MainSdlWindow(), c.windowW, c.windowH);
    std::vector<uint32_t> shown[2];
    int ww[2] = {}, wh[2] = {};
    for (int sync = 0; sync < 2; ++sync) {
      display->SetPresentSync(sync == 1);
      ASSERT_TRUE(display->Present(picture, 0, 0, c.destW, c.destH)) << c.name;
      ASSERT_TRUE(display->ReadWindow(&shown[sync], &ww[sync], &wh[sync])) << c.name;
    }
    display->SetPresentSync(false);
    ASSERT_EQ(c.windowW, ww[0]) << c.name;
    ASSERT_EQ(ww[0], ww[1]) << c.name;
    ASSERT_EQ(wh[0], wh[1]) << c.name;
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < shown[0].size(); ++i) {
      if (shown[0][i] == shown[1][i]) continue;
      if (differing++ == 0) first = i;
    }
    EXPECT_EQ(0u, differing) << c.name << ": first at " << first % ww[0] << "," << first / ww[0] << " surface "
                             << std::hex << shown[0][first] << " renderer " << shown[1][first];
  }
}

// A picture staged before the wait for the blank is what the next Present
// of it shows, its pixels not read again; a Present of another picture
// draws that one instead. Through the window's surface and the renderer alike.
TEST_F(SdlScreenTest, StagedPictureIsShownByTheNextPresentOfIt) {
  SetWindowScale(1.0);
  ChangeWindowMode(1);
  ASSERT_EQ(0, SetScreenMode(320, 240, 16, 0));
  ASSERT_EQ(0, LibInit());
  constexpr int kW = 320, kH = 240;
  std::vector<uint32_t> first(kW * kH, 0x00112233u), second(kW * kH, 0x00445566u);
  auto pictureOf = [](std::vector<uint32_t>& pixels) {
    platform::Picture p;
    p.pixels = pixels.data();
    p.pitch = kW * 4;
    p.width = kW;
    p.height = kH;
    p.bitsPerPixel = 32;
    return p;
  };
  auto shownAt = [this](int x, int y) {
    std::vector<uint32_t> window;
    int ww = 0, wh = 0;
    EXPECT_TRUE(display->ReadWindow(&window, &ww, &wh));
    return window.empty() ? 0u : window[static_cast<size_t>(y) * ww + x] & 0xFFFFFFu;
  };
  for (int sync = 0; sync < 2; ++sync) {
    SCOPED_TRACE(sync ? "through the renderer" : "on the window's surface");
    display->SetPresentSync(sync == 1);
    std::fill(first.begin(), first.end(), 0x00112233u);
    display->Stage(pictureOf(first), 0, 0, kW, kH);
    std::fill(first.begin(), first.end(), 0x00FFFFFFu);
    ASSERT_TRUE(display->Present(pictureOf(first), 0, 0, kW, kH));
    EXPECT_EQ(0x112233u, shownAt(10, 10));
    display->Stage(pictureOf(first), 0, 0, kW, kH);
    ASSERT_TRUE(display->Present(pictureOf(second), 0, 0, kW, kH));
    EXPECT_EQ(0x445566u, shownAt(10, 10));
  }
  display->SetPresentSync(false);
}

// A window closed while the game runs goes before the display does: the
// renderer on it is taken down first, not left to read the freed window when
// LibEnd shuts the display.
TEST_F(SdlScreenTest, AClosedWindowTakesItsRendererWithIt) {
  ChangeWindowMode(1);
  ASSERT_EQ(0, SetScreenMode(320, 240, 16, 0));
  ASSERT_EQ(0, LibInit());
  ASSERT_EQ(0, SetDrawTarget(DRAW_TARGET_BACK));
  EXPECT_EQ(0, PresentScreen());
  std::vector<uint32_t> window;
  int ww = 0, wh = 0;
  ASSERT_TRUE(display->ReadWindow(&window, &ww, &wh)) << "nothing presented";
  platform::Installed<platform::Window>()->PostEvent({platform::WindowEventKind::Close});
  for (int i = 0; i < 100 && ProcessMessage() == 0; ++i) {
  }
  ASSERT_EQ(-1, ProcessMessage()) << "the window did not close";
  EXPECT_FALSE(display->ReadWindow(&window, &ww, &wh)) << "the display still holds a renderer of the closed window";
  EXPECT_EQ(0, LibEnd());
}

}  // namespace
