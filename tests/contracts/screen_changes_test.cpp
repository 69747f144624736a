// What each change of the screen, the window and the library's life leaves
// standing: graphs, fonts, sounds and the draw state, with the result the
// change gives and the mode in force after it.
#include <functional>

#include "contract_fixture.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using ScreenChangeTest = ContractTest;

std::string ModeInForce() {
  int w = 0, h = 0;
  GetScreenSize(&w, &h);
  return std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(GetScreenPixelFormat()->RGBBitCount);
}

TEST_F(ScreenChangeTest, WhatEachChangeEnds) {
  struct Row {
    const char* change;
    std::function<int()> run;
    int result;
    const char* mode;                       // in force afterwards
    bool graphs, fonts, drawState, sounds;  // what is still there
  } const rows[] = {
      // After LibInit: a 320 x 240 window, 32 bits like the desktop.
      {"SetScreenMode, the mode in force", [] { return SetScreenMode(320, 240, 32, 60); }, 0, "320x240x32", false, true,
       true, true},
      {"SetScreenMode, every value kept", [] { return SetScreenMode(-1, -1, -1, -1); }, 0, "320x240x32", false, true,
       true, true},
      {"SetScreenMode, no height", [] { return SetScreenMode(320, 0, 32, 60); }, -1, "320x240x32", false, true, true,
       true},
      {"SetScreenMode, 12 bits", [] { return SetScreenMode(320, 240, 12, 60); }, -1, "320x240x32", false, true, true,
       true},
      {"SetScreenMode, 24 bits", [] { return SetScreenMode(320, 240, 24, 60); }, -1, "320x240x32", false, true, true,
       true},
      {"SetScreenMode, a new size", [] { return SetScreenMode(400, 300, 32, 60); }, 0, "400x300x32", false, false,
       false, true},
      // A window has the desktop's depth: the size changes, the depth asked for is not in force.
      {"SetScreenMode, 16 bits in a window", [] { return SetScreenMode(400, 300, 16, 60); }, -1, "400x300x32", false,
       false, false, true},
      {"ChangeWindowMode, to full screen", [] { return ChangeWindowMode(0); }, 0, "320x240x32", false, false, false,
       true},
      {"ChangeWindowMode, the mode in force", [] { return ChangeWindowMode(1); }, 0, "320x240x32", true, true, true,
       true},
      {"SetWindowScale", [] { return SetWindowScale(3.0); }, 0, "320x240x32", true, true, true, true},
      {"LibEnd and LibInit again",
       [] {
         LibEnd();
         return LibInit();
       },
       0, "320x240x32", false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    SetUp();
    Start();
    WritePicture("pic.bmp", 8, 8, {10, 200, 30});
    WriteSound("beep.wav", 100);
    const GraphHandle graph = LoadImageFile("pic.bmp");
    const GraphHandle derived = DeriveImage(2, 2, 4, 4, graph);
    const FontHandle smooth = CreateFontToHandle(nullptr, 16, 4, 2, -1, -1, 0, -1, -1);
    const SoundHandle sound = LoadSound("beep.wav", 1);
    ASSERT_TRUE(graph != -1 && derived != -1 && smooth != -1 && sound != -1) << Log();
    ASSERT_EQ(SetBlendMode(BlendAlpha, 100), 0);

    EXPECT_EQ(row.run(), row.result);
    EXPECT_EQ(ModeInForce(), row.mode);
    EXPECT_EQ(DrawImage(0, 0, graph, 1) == 0, row.graphs);
    EXPECT_EQ(DrawImage(0, 0, derived, 1) == 0, row.graphs);
    EXPECT_EQ(DrawTextWithFont(0, 0, "AB", MakeColor(255, 255, 255), smooth, 0, 0) == 0, row.fonts);
    EXPECT_EQ(Draw().target == DRAW_TARGET_BACK && Draw().blendMode == BlendAlpha, row.drawState);
    EXPECT_EQ(IsSoundPlaying(sound) == 0, row.sounds);
    TearDown();
  }
}

}  // namespace
