// The stage: sky, layers, road, scrolling, the end-of-run tests, the score box,
// the speedometer, the shadow and the meters.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class StageTest : public GameTest {
 protected:
  // Calls StageStep once by hand in a run that does not scroll (SceneTimer 1).
  void StillStage(float carX, int edgeX) {
    BeginRun();
    Game.SceneTimer = 1;
    Game.CarX = carX;
    // With 640 pixels of road per segment, this Scroll leaves the road's end edgeX pixels ahead,
    // so one StageStep sees the chosen car position and edge distance.
    Game.Scroll = static_cast<float>(640 * Game.SegmentCount - edgeX);
    lib->NextFrame();
    StageStep();
  }
};

// Twelve 20-pixel bands fill the sky, each 16 redder, 4 greener and 2 bluer than the one above.
// Two black rectangles then leave only the strip from y 114 to 126 open.
TEST_F(StageTest, FirstFrameOfARunDrawsTheSkyAndOpensTheCurtain) {
  BeginRun();
  int f = RunFrames(1);
  auto rects = lib->Find("DrawRectangle", f);
  ASSERT_EQ(rects.size(), 14u) << lib->Dump(f);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(rects[i]->Signature(),
              Signature("DrawRectangle", {0, 20 * i, 320, 20 * i + 20,
                                          Rgb(16 * i, 174 + 4 * i, 231 + 2 * i), 1}));
  }
  EXPECT_EQ(rects[12]->Signature(), Signature("DrawRectangle", {0, 0, 320, 114, Rgb(0, 0, 0), 1}));
  EXPECT_EQ(rects[13]->Signature(), Signature("DrawRectangle", {0, 126, 320, 240, Rgb(0, 0, 0), 1}));
}

TEST_F(StageTest, LayersBackToFrontThreeTimesEachThenTheRoad) {
  BeginRun(2);
  Game.BackShift = -10;
  Game.Layer1X = -1;
  Game.Layer2X = -2;
  Game.Layer3X = -3;
  Game.Scroll = 100.0f;
  Game.SceneTimer = 1;
  lib->NextFrame();
  StageStep();
  auto draw = [](int x, int y, int image) {
    return Signature("DrawImage", {x, y, image, 1});
  };
  // Each layer is drawn at BackShift plus its own offset and again 320 to the right and left,
  // layer 3 first: −10 − 3 gives −13, 307 and −333. The road follows in 320-pixel steps from
  // −Scroll.
  std::vector<std::string> expected = {
      draw(-13, 0, Game.BackImage3),  draw(307, 0, Game.BackImage3),
      draw(-333, 0, Game.BackImage3), draw(-12, 0, Game.BackImage2),
      draw(308, 0, Game.BackImage2),  draw(-332, 0, Game.BackImage2),
      draw(-11, 0, Game.BackImage1),  draw(309, 0, Game.BackImage1),
      draw(-331, 0, Game.BackImage1), draw(-100, 112, Game.RoadImage),
      draw(220, 112, Game.RoadImage), draw(540, 112, Game.RoadImage),
      draw(860, 112, Game.RoadImage),
  };
  EXPECT_EQ(Signatures(lib->Find("DrawImage", 0)), expected);
  // 640 for each of the two segments, and EdgeX is what remains after Scroll 100: 1280 − 100 =
  // 1180.
  EXPECT_EQ(Game.RoadEnd, 1280);
  EXPECT_EQ(Game.EdgeX, 1180);
}

TEST_F(StageTest, LayersDriftByTheirOwnTicksAndWrap) {
  struct Case {
    int tickBefore;
    int l1, l2, l3, shift;
    int e1, e2, e3, eshift;
  };
  // An offset below −320 wraps up by 320 and BackShift below −160 does too, so −161 becomes 159. A
  // layer at −320 that drifts to −321 wraps to −1 in the same step.
  const Case cases[] = {
      {0, -5, -5, -5, 0, -5, -5, -5, 0},           // tick 1: nothing
      {3, -5, -5, -5, 0, -5, -5, -6, 0},           // tick 4: layer 3
      {7, -5, -5, -5, 0, -5, -6, -6, 0},           // tick 8: layers 3 and 2
      {15, -5, -5, -5, 0, -6, -6, -6, 0},          // tick 16: all three
      {15, -320, -320, -320, -160, -1, -1, -1, -160},  // below -320 wraps, -160 stays
      {0, -321, -400, -330, -161, -1, -80, -10, 159},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickBefore);
    BeginRun();
    Game.SceneTimer = 1;
    Game.LayerTick = c.tickBefore;
    Game.Layer1X = c.l1;
    Game.Layer2X = c.l2;
    Game.Layer3X = c.l3;
    Game.BackShift = c.shift;
    StageStep();
    EXPECT_EQ(Game.Layer1X, c.e1);
    EXPECT_EQ(Game.Layer2X, c.e2);
    EXPECT_EQ(Game.Layer3X, c.e3);
    EXPECT_EQ(Game.BackShift, c.eshift);
  }
}

TEST_F(StageTest, ScrollsOnlyFromX80WhileTheSceneTimerIsZero) {
  struct Case {
    float carX;
    int sceneTimer;
    float speed;
    float expectScroll, expectCarX;
    int shift, l3, l2, l1;
  };
  // Layer offsets start at -100 (1 tick: no drift); shares truncate toward zero.
  const Case cases[] = {
      {79.9f, 0, 8.0f, 0.0f, 79.9f, 0, -100, -100, -100},
      {80.0f, 1, 8.0f, 0.0f, 80.0f, 0, -100, -100, -100},
      {80.0f, 0, 3.0f, 3.0f, 77.0f, 0, -100, -100, -100},
      {80.0f, 0, 8.0f, 8.0f, 72.0f, -2, -101, -100, -100},
      {90.0f, 0, 16.0f, 16.0f, 74.0f, -4, -102, -101, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carX << " " << c.sceneTimer << " " << c.speed);
    BeginRun(19);
    Game.CarX = c.carX;
    Game.SceneTimer = c.sceneTimer;
    Game.Speed = c.speed;
    Game.Layer1X = Game.Layer2X = Game.Layer3X = -100;
    StageStep();
    EXPECT_FLOAT_EQ(Game.Scroll, c.expectScroll);
    EXPECT_FLOAT_EQ(Game.CarX, c.expectCarX);
    EXPECT_EQ(Game.BackShift, c.shift);
    EXPECT_EQ(Game.Layer3X, c.l3);
    EXPECT_EQ(Game.Layer2X, c.l2);
    EXPECT_EQ(Game.Layer1X, c.l1);
  }
}

TEST_F(StageTest, TheRunEndsAboveTheCrashSpeedOrNearTheEdge) {
  struct Case {
    const char* label;
    float speed;
    float carX;
    int edgeX;
    bool ends, musicStopped;
  };
  // Speed exactly 30 is allowed and anything above crashes; a 30-pixel gap between car and edge is
  // allowed and less falls. Both set Crashed and stop a sound, but only the fall also stops the
  // music.
  const Case cases[] = {
      {"exactly 30 goes on", 30.0f, 50.0f, 200, false, false},
      {"above 30 crashes", 30.01f, 50.0f, 200, true, false},
      {"30 pixels from the edge goes on", 5.0f, 50.0f, 80, false, false},
      {"closer falls", 5.0f, 50.5f, 80, true, true},
      {"no road at all", 0.0f, 8.0f, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetDouble();
    StillStage(c.carX, c.edgeX);
    Game.Speed = c.speed;
    StageStep();
    EXPECT_EQ(Game.Scene, c.ends ? SceneCrash : SceneRun);
    EXPECT_EQ(Game.Crashed, c.ends ? 1 : 0);
    EXPECT_EQ(lib->Count("StopSoundHandle") > 0, c.ends);
    EXPECT_EQ(!lib->FindWith("StopSoundHandle", {Game.MusicSound}).empty(), c.musicStopped);
  }
}

TEST_F(StageTest, ScoreIsTheDistanceLeftRightAligned) {
  struct Case {
    float carX;
    int edgeX;
    int fallFrames;
    int score;
    int textX;
  };
  // At x 80 the score is EdgeX − 108 (10108 gives 10000), and 0 while falling. Each digit fewer
  // moves the number 10 pixels right, so it always ends where "cp" begins at 58.
  const Case cases[] = {
      {80.0f, 10108, 0, 10000, 8}, {80.0f, 10107, 0, 9999, 18}, {80.0f, 1108, 0, 1000, 18},
      {80.0f, 1107, 0, 999, 28},   {80.0f, 208, 0, 100, 28},    {80.0f, 207, 0, 99, 38},
      {80.0f, 118, 0, 10, 38},     {80.5f, 116, 0, 8, 48},      {80.0f, 108, 0, 0, 48},
      {80.0f, 5000, 1, 0, 48},     {0.0f, 100, 0, 0, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    ResetDouble();
    StillStage(c.carX, c.edgeX);
    Game.FallFrames = c.fallFrames;
    lib->NextFrame();
    StageStep();
    EXPECT_EQ(Game.Score, c.score);
    std::vector<const Call*> text;
    for (const Call* call : lib->FindText(std::to_string(c.score), lib->frame)) {
      // Only the Font20 copy counts, since the same digits may appear in other text of the frame.
      if (call->Int(4) == Game.Font20) text.push_back(call);
    }
    ASSERT_EQ(text.size(), 1u) << lib->Dump(lib->frame);
    EXPECT_EQ(text[0]->Int(0), c.textX);
    EXPECT_EQ(text[0]->Int(1), 2);
    EXPECT_EQ(lib->FindText("cp", lib->frame).at(0)->Int(0), 58);
  }
}

TEST_F(StageTest, SpeedometerReadsTenTimesTheSpeed) {
  struct Case {
    float speed;
    const char* text;
    int x;
    double needleAngle;  // radians
    float maxSpeed10;    // the top speed the results will show, from 150 before
  };
  // The reading is ten times the speed, truncated (29.95 shows 299), and starts 4 pixels further
  // left from 100 up. The needle turns 0.7 + 0.155 × speed radians, e.g. 0.7 + 9.5 × 0.155 =
  // 2.1725. MaxSpeed10 keeps the larger of itself and the unrounded reading.
  const Case cases[] = {{0.0f, "0", 275, 0.7, 150.0f},
                        {9.5f, "95", 275, 2.1725, 150.0f},
                        {10.0f, "100", 271, 2.25, 150.0f},
                        {29.95f, "299", 271, 5.34225, 299.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetDouble();
    StillStage(40.0f, 5000);
    Game.Speed = c.speed;
    Game.MaxSpeed10 = 150.0f;
    lib->NextFrame();
    StageStep();
    auto read = lib->FindText(c.text, lib->frame);
    ASSERT_EQ(read.size(), 1u) << lib->Dump(lib->frame);
    EXPECT_EQ(read[0]->Int(0), c.x);
    EXPECT_EQ(read[0]->Int(1), 51);
    EXPECT_EQ(lib->FindText("km", lib->frame).at(0)->Int(0), 284);
    auto needle = lib->Find("DrawImageRotated", lib->frame);
    ASSERT_EQ(needle.size(), 1u);
    EXPECT_EQ(needle[0]->Int(0), 280);
    EXPECT_EQ(needle[0]->Int(1), 40);
    EXPECT_EQ(needle[0]->Int(2), 4);
    EXPECT_EQ(needle[0]->Int(3), 7);
    EXPECT_NEAR(needle[0]->Real(5), c.needleAngle, 1e-6);
    EXPECT_EQ(needle[0]->Int(6), Game.NeedleImage);
    EXPECT_FLOAT_EQ(Game.MaxSpeed10, c.maxSpeed10);
  }
}

TEST_F(StageTest, ShadowEndsThreePixelsPastTheEdge) {
  struct Case {
    float carX;
    int edgeX;
    bool whole;
    int width;
  };
  // A clipped shadow runs from its left x, carX − 24 truncated, to three pixels past EdgeX: 400 +
  // 3 − 56 = 347 wide.
  const Case cases[] = {{80.0f, 400, false, 347}, {80.0f, 100, false, 47}, {80.0f, 64, true, 0},
                        {80.5f, 70, false, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edgeX);
    ResetDouble();
    BeginRun();
    Game.CarX = c.carX;
    Game.CarY = 108.5f;
    Game.EdgeX = c.edgeX;
    ShadowStep();
    int x = static_cast<int>(c.carX - 24), y = 182;
    if (c.whole) {
      EXPECT_EQ(lib->FindWith("DrawImage", {x, y, Game.ShadowImage, 1}).size(), 1u) << lib->Dump();
    } else {
      EXPECT_EQ(lib->FindWith("DrawImageRect", {x, y, 0, 0, c.width, 80, Game.ShadowImage}).size(),
                1u)
          << lib->Dump();
    }
  }
}

TEST_F(StageTest, DistanceMeterBarAndMarker) {
  struct Case {
    float startScore;
    int score;
    int runTimer;
    int crashed;
    bool warning;
    int barX, barSrcX, barW, markerX;
  };
  // The bar is 128 × Score / StartScore wide and ends at 216. 249 gives 31.872, drawn 31 wide from
  // 216 − 31.872 truncated to 184, with the marker 8 pixels left of the bar. The warning at 249
  // and 0 shows on RunTimer 4 but not 5.
  const Case cases[] = {
      {1000.0f, 500, 4, 0, false, 152, 176, 64, 144},
      {1000.0f, 249, 4, 0, true, 184, 208, 31, 176},  // e = 31.872
      {1000.0f, 249, 5, 0, false, 184, 208, 31, 176},
      {1000.0f, 1100, 4, 0, false, 75, 99, 140, 80},  // beyond the start: marker parks at 80
      {1000.0f, 0, 4, 0, true, 216, 240, 0, 208},
      {1000.0f, 100, 4, 1, false, 0, 0, 0, 0},  // crashed: frame only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score << " " << c.runTimer << " " << c.crashed);
    ResetDouble();
    BeginRun();
    Game.StartScore = c.startScore;
    Game.Score = c.score;
    Game.RunTimer = c.runTimer;
    Game.Crashed = c.crashed;
    MeterStep();
    EXPECT_EQ(lib->FindWith("DrawImageRect", {88, 12, 112, 304, 144, 8}).size(), 1u);
    EXPECT_EQ(lib->FindWith("DrawImageRect", {88, 12, 256, 304, 128, 8}).size(),
              c.warning ? 1u : 0u);
    auto bar = lib->FindWith("DrawImageRect", {c.barX, 12, c.barSrcX, 312, c.barW, 8});
    auto marker = lib->FindWith("DrawImageRect", {c.markerX, 0, 192, 288, 16, 16});
    EXPECT_EQ(bar.size(), c.crashed ? 0u : 1u) << lib->Dump();
    EXPECT_EQ(marker.size(), c.crashed ? 0u : 1u) << lib->Dump();
  }
}

// A score this low flashes the warning in a run, but the results scene keeps that area unlit.
TEST_F(StageTest, WarningNeverFlashesInTheResults) {
  BeginRun();
  Game.Scene = SceneResult;
  Game.StartScore = 1000.0f;
  Game.Score = 10;
  MeterStep();
  EXPECT_TRUE(lib->FindWith("DrawImageRect", {88, 12, 256, 304}).empty());
}

TEST_F(StageTest, BrakeGaugeDimsAndEmptiesWithoutAFloor) {
  struct Case {
    int gauge;
    int brightness;
    bool bar;
  };
  // Brightness is 127 plus the gauge with no lower clamp, so −40 dims to 87. The bar, as wide as
  // the gauge, appears only above 0, and brightness returns to 255 afterwards.
  const Case cases[] = {{128, 255, true}, {60, 187, true}, {1, 128, true}, {0, 127, false},
                        {-40, 87, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    ResetDouble();
    BeginRun();
    Game.StartScore = 1000.0f;
    Game.BrakeGauge = c.gauge;
    MeterStep();
    std::vector<std::string> seen;
    for (const Call* call : lib->FindAny({"SetBrightness", "DrawImageRect"})) {
      // Rows from y 22 down belong to the brake gauge's frame and bar; the distance meter at y 12
      // is left out.
      if (call->name == "SetBrightness" || call->Int(1) >= 22) seen.push_back(call->Signature());
    }
    int sheet = Game.SpriteSheet, level = c.brightness;
    std::vector<std::string> expected = {
        Signature("DrawImageRect", {88, 22, 240, 312, 144, 6, sheet, 1, 0}),
        Signature("SetBrightness", {level, level, level})};
    if (c.bar) {
      expected.push_back(Signature("DrawImageRect", {88, 24, 240, 318, c.gauge, 2, sheet, 1, 0}));
    }
    expected.push_back(Signature("SetBrightness", {255, 255, 255}));
    EXPECT_EQ(seen, expected);
  }
}

}  // namespace
