// Which steps each scene runs, in which order, and the scenes that draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

class DispatchTest : public GameTest {
 protected:
  int SkyPasses(int frame) const {
    return static_cast<int>(lib->FindWith("DrawRectangle", {0, 0, 320, 20}, frame).size());
  }
  bool MeterFrameDrawn(int frame) const {
    return !lib->FindWith("DrawImageRect", {88, 12, 112, 304, 144, 8}, frame).empty();
  }
  // Rows of the picture a frame leaves black across its whole width: covered by
  // full-width black fills drawn after the last other drawing.
  int BlackRows(int frame) const {
    std::vector<bool> black(240, false);
    for (const Call* c : lib->InFrame(frame)) {
      if (c->name.rfind("Draw", 0) != 0) continue;
      const bool blackFill = c->name == "DrawRectangle" && c->Int(0) <= 0 && c->Int(2) >= 320 &&
                             c->Int(4) == Rgb(0, 0, 0) && c->Int(5) == 1;
      if (!blackFill) {
        black.assign(240, false);
        continue;
      }
      for (int64_t y = std::max<int64_t>(0, c->Int(1)); y < std::min<int64_t>(240, c->Int(3)); ++y) black[y] = true;
    }
    return static_cast<int>(std::count(black.begin(), black.end(), true));
  }
};

TEST_F(DispatchTest, RunSceneDrawsStageCarMeterThenCaptions) {
  BeginRun();
  int f = RunFrames(1);
  std::vector<int> order;
  for (size_t i = 0; i < lib->calls.size(); ++i) {
    const Call& c = lib->calls[i];
    if (c.frame != f) continue;
    if (c.name == "DrawRectangle" && c.Int(1) == 0 && c.Int(3) == 20) order.push_back(1);  // sky
    if (c.name == "DrawImageRect" && c.Int(6) == Game.ShadowImage) order.push_back(2);
    if (c.name == "DrawImageRect" && c.Int(2) == 80 && c.Int(3) == 0) order.push_back(3);  // car
    if (c.name == "DrawImageRect" && c.Int(2) == 112 && c.Int(3) == 304) order.push_back(4);
    if (c.name == "DrawTextWithFont" && c.Int(4) == Game.Font40) order.push_back(5);  // READY
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 5})) << lib->Dump(f);
}

struct CrashDispatchCase {
  int sceneTimer;
  float speed;
  int skyPasses;
};

class CrashDispatchTest : public DispatchTest,
                          public ::testing::WithParamInterface<CrashDispatchCase> {};

// The stage runs during the first 100 frames and again while the speed is over
// the limit, twice when both hold.
TEST_P(CrashDispatchTest, StageRunsByTimerAndSpeed) {
  const CrashDispatchCase& c = GetParam();
  BeginRun();
  Game.Scene = SceneCrash;
  Game.Crashed = 1;
  Game.SceneTimer = c.sceneTimer;
  Game.Speed = c.speed;
  Game.CarX = 40.0f;
  int f = RunFrames(1);
  EXPECT_EQ(SkyPasses(f), c.skyPasses) << lib->Dump(f);
  EXPECT_EQ(Game.SceneTimer, c.sceneTimer + 1) << "CrashStep runs";
  EXPECT_TRUE(MeterFrameDrawn(f));
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashDispatchTest,
                         ::testing::Values(CrashDispatchCase{0, 31.0f, 2},
                                           CrashDispatchCase{99, 30.0f, 1},
                                           CrashDispatchCase{100, 30.5f, 1},
                                           CrashDispatchCase{100, 30.0f, 0}));

// The results screen ends behind a black curtain closing from the top and the
// bottom edge: the picture is whole until it starts, then more of it is black
// every frame, all of it from the frame the two halves meet (the tally's
// frame 318), and all of it still as the ranking takes over.
TEST_F(DispatchTest, ResultSceneEndsBehindAClosedCurtain) {
  BeginRun();
  Game.Scene = SceneResult;
  Game.CarX = 80.0f;
  Game.StartScore = 5000.0f;
  Game.ResultTimer = 290;
  int previous = 0;
  while (Game.Scene == SceneResult) {
    const int timer = Game.ResultTimer + 1;  // the tally's frame this pass shows
    ASSERT_LE(timer, 320) << "the results screen goes on past its frame 320";
    const int f = RunFrames(1);
    const int rows = BlackRows(f);
    SCOPED_TRACE("tally frame " + std::to_string(timer));
    if (Game.Scene != SceneResult) {
      EXPECT_EQ(timer, 320) << "the ranking takes over at another frame";
      EXPECT_EQ(rows, 240) << lib->Dump(f);
    } else if (timer < 299) {
      EXPECT_EQ(rows, 0) << lib->Dump(f);
      EXPECT_EQ(SkyPasses(f), 1) << "the stage stays behind the tally";
      EXPECT_TRUE(MeterFrameDrawn(f));
    } else if (timer < 318) {
      EXPECT_GT(rows, previous) << "the curtain does not close further";
      EXPECT_LT(rows, 240) << "closed early";
    } else {
      EXPECT_EQ(rows, 240) << lib->Dump(f);
    }
    previous = rows;
  }
}

TEST_F(DispatchTest, InstructionSceneRunsTheInstructionStep) {
  Game.Scene = SceneInstructions;
  Game.MenuTimer = 300;
  RunFrames(1);
  EXPECT_EQ(Game.MenuTimer, 299);
}

TEST_F(DispatchTest, UnusedSceneNumbersShowAnEmptyFrame) {
  for (int scene : {5, 9, 42, -1}) {
    SCOPED_TRACE(scene);
    Game.Scene = scene;
    int f = RunFrames(1);
    std::vector<std::string> names;
    for (const Call* c : lib->InFrame(f)) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"GetPadState", "IsKeyPressed", "IsKeyPressed", "IsKeyPressed",
                                               "ClearDrawTarget", "GetTickCountMs", "PresentScreen",
                                               "GetTickCountMs"}))
        << lib->Dump(f);
    EXPECT_EQ(Game.Scene, scene);
  }
}

TEST_F(DispatchTest, PadBookkeeping) {
  lib->ScriptPads({PadButton(0), PadButton(0), PadButton(0), 0, PadLeft});
  std::vector<int> held, previous;
  for (int i = 0; i < 5; ++i) {
    Game.Scene = 5;
    RunFrames(1);
    held.push_back(Game.PadHeldFrames);
    previous.push_back(Game.PadPrevious);
  }
  EXPECT_EQ(held, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(previous, (std::vector<int>{PadButton(0), PadButton(0), PadButton(0), 0, PadLeft}));
}

}  // namespace
