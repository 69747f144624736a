// Driving: the start sequence, taps into boosts, braking, stopping, and the
// captions and curtain of the start.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gamelib/gamelib.h"
#include "sjis_literal.h"

namespace {

// Pad buttons 0, 1, 6 and 9. TapTest shows that Z, X and Space count as decide keys and Q does
// not.
constexpr int Z = PadButton(0), X = PadButton(1), Q = PadButton(6), Space = PadButton(9);

class DrivingTest : public GameTest {
 protected:
  // Runs one frame per scripted mask and returns the speed after each.
  std::vector<float> Drive(const std::vector<int>& pads) {
    // The masks are written into script_ at the frames they will run in. Earlier frames keep what
    // earlier calls put there, and any gap is filled with zeros.
    int first = lib->frame + 1;
    for (size_t i = 0; i < pads.size(); ++i) {
      if (static_cast<size_t>(first) + i >= script_.size()) script_.resize(first + i + 1, 0);
      script_[first + i] = pads[i];
    }
    // The whole script is handed over again, since ScriptPads takes one mask for each frame number
    // from 0.
    lib->ScriptPads(script_);
    std::vector<float> speeds;
    for (size_t i = 0; i < pads.size(); ++i) {
      RunFrame();
      speeds.push_back(Game.Speed);
    }
    return speeds;
  }

  // `rect` may give only the leading arguments of the draw, as at its calls.
  bool Drawn(int frame, std::vector<int64_t> rect) const {
    return !lib->FindWith("DrawImageRect", rect, frame).empty();
  }

  // Sprite-sheet draws of one source rectangle, wherever they were placed.
  int SpriteDraws(int frame, int srcX, int srcY) const {
    int n = 0;
    for (const Call* c : lib->Find("DrawImageRect", frame)) {
      if (c->Int(2) == srcX && c->Int(3) == srcY && c->Int(6) == Game.SpriteSheet) ++n;
    }
    return n;
  }

  // The pad script by frame number, kept across Drive calls within one test.
  std::vector<int> script_;
};

struct TapCase {
  const char* label;
  std::vector<int> pads;
  // Only the last frame may boost: the frame before it must still be at speed 0.
  bool boosted;  // in the last frame
  int taps;      // TapCount after the last frame
};

class TapTest : public DrivingTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, APressIsAChangeToExactlyOneDecideKey) {
  const TapCase& c = GetParam();
  BeginDriving();
  std::vector<float> speeds = Drive(c.pads);
  if (c.boosted) {
    EXPECT_NEAR(speeds.back(), 1.2f, 1e-6) << "a boost adds 2.0 and the decay takes 0.8 at once";
    EXPECT_FLOAT_EQ(speeds[speeds.size() - 2], 0.0f);
    EXPECT_EQ(Game.BoostState, 2);
  } else {
    EXPECT_FLOAT_EQ(speeds.back(), 0.0f);
    EXPECT_EQ(Game.BoostState, 0);
  }
  EXPECT_EQ(Game.TapCount, c.taps);
}

// A tap is a frame whose mask changes to exactly one decide key and nothing else. Holding a key
// counts once, switching between Z and X counts each time, and two keys together or a key with Up
// count nothing. Four taps boost, and the fourth counts toward the next boost, which leaves
// TapCount at 1.
INSTANTIATE_TEST_SUITE_P(
    Pads, TapTest,
    ::testing::Values(
        TapCase{"four_taps", {Z, 0, Z, 0, Z, 0, Z}, true, 1},
        TapCase{"three_taps", {Z, 0, Z, 0, Z, 0}, false, 3},
        TapCase{"held_key_counts_once", {Z, Z, Z, Z, Z, Z, Z, Z}, false, 1},
        TapCase{"held_between_releases", {Z, Z, 0, Z, 0, 0, Z, Z, 0, Z}, true, 1},
        TapCase{"switching_keys_counts", {Z, X, Z, X}, true, 1},
        TapCase{"space_counts", {Space, 0, Space, 0, Space, 0, Space}, true, 1},
        TapCase{"z_and_x_together", {Z | X, 0, Z | X, 0, Z | X, 0, Z | X, 0}, false, 0},
        TapCase{"decide_with_up", {Z | PadUp, 0, Z | PadUp, 0, Z | PadUp, 0, Z | PadUp}, false, 0},
        TapCase{"q_is_not_a_decide_key", {Q, 0, Q, 0, Q, 0, Q}, false, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DrivingTest, FurtherGroupsOfThreeBoostAgain) {
  BeginDriving();
  // The fourth tap of the first boost already counts toward the second.
  std::vector<float> speeds = Drive({Z, 0, Z, 0, Z, 0, Z, 0, Z, 0, Z, 0, Z, 0, Z, 0, Z});
  EXPECT_NEAR(speeds[6], 1.2f, 1e-5);
  EXPECT_NEAR(speeds[9], 1.2f, 1e-5);
  EXPECT_NEAR(speeds[10], 2.4f, 1e-5);
  EXPECT_NEAR(speeds[15], 2.4f, 1e-5);
  EXPECT_NEAR(speeds[16], 3.6f, 1e-5);
  EXPECT_EQ(Game.TapCount, 0);
}

TEST_F(DrivingTest, LeftWhilePressingDecideBrakesAndClosesBoosting) {
  BeginDriving();
  Drive({Z, 0, Z, 0, Z, 0, Z, 0});
  int taps = Game.TapCount;
  int f = lib->frame + 1;
  // Left together with Z brakes by 0.2 a frame, taking 1.2 to 1.0. The brake takes one point of
  // gauge, 128 to 127. The later Z taps are not counted.
  std::vector<float> speeds = Drive({Z | PadLeft, 0, Z, 0, Z, 0, Z, 0, Z});
  EXPECT_NEAR(speeds[0], 1.0f, 1e-5);
  // The braking car is drawn from sprite source (512, 240).
  EXPECT_EQ(SpriteDraws(f, 512, 240), 1) << lib->Dump(f);
  EXPECT_EQ(Played(Game.BrakeSound, f).size(), 1u);
  EXPECT_EQ(Game.BrakeUsed, 1);
  EXPECT_EQ(Game.BrakeGauge, 127);
  EXPECT_EQ(Game.TapCount, taps) << "no tap counts after the brake";
  EXPECT_LE(Game.Speed, 1.0f);
}

TEST_F(DrivingTest, TheBrakeGaugeHasNoFloor) {
  BeginDriving();
  Game.Speed = 29.0f;
  Game.BoostState = 1;
  Game.BrakeGauge = 2;
  Game.BoostWindow = 3;
  int f = lib->frame + 1;
  // Six braking frames take the gauge from 2 to −4 and the speed down by 6 × 0.2, with no clamp on
  // either.
  Drive({PadLeft, PadLeft, PadLeft, PadLeft, PadLeft, PadLeft});
  EXPECT_EQ(Game.BrakeGauge, -4);
  EXPECT_NEAR(Game.Speed, 29.0f - 6 * 0.2f, 1e-4);
  EXPECT_EQ(Played(Game.BrakeSound).size(), 1u) << "started once, then left playing";
  int last = lib->frame;
  // In the last frame, with the gauge below zero, the screen is dimmed to 123 on all three
  // channels.
  EXPECT_EQ(lib->FindWith("SetBrightness", {123, 123, 123}, last).size(), 1u) << lib->Dump(last);
  // The piece at (88, 24) from source (240, 318) is drawn in the first braking frame, at 1×2, and
  // is gone by the last.
  EXPECT_FALSE(Drawn(last, {88, 24, 240, 318}));
  EXPECT_TRUE(Drawn(f, {88, 24, 240, 318, 1, 2}));
}

TEST_F(DrivingTest, ReleasingTheBrakeStopsItsSound) {
  BeginDriving();
  Game.Speed = 10.0f;
  Game.BoostState = 1;
  Game.BoostWindow = 3;
  Drive({PadLeft, 0});
  EXPECT_EQ(lib->FindWith("StopSoundHandle", {Game.BrakeSound}).size(), 1u);
  EXPECT_FALSE(lib->playing.count(Game.BrakeSound));
}

TEST_F(DrivingTest, BrakingBelowZeroStopsTheRunForTheResults) {
  BeginDriving();
  // Braking 0.2 from 0.1 would go below zero. The speed is held at 0, boosting ends and the
  // results begin in that same frame.
  Game.Speed = 0.1f;
  Game.BoostState = 1;
  Game.BoostWindow = 3;
  Drive({PadLeft});
  EXPECT_EQ(Game.Scene, SceneResult);
  EXPECT_EQ(Game.BoostState, 0);
  EXPECT_FLOAT_EQ(Game.Speed, 0.0f);
}

TEST_F(DrivingTest, FortyNineFramesWithoutABoostCloseBoostingThenTheRunCoastsToAStop) {
  BeginDriving();
  // The boost in frame 6 gives 1.2. The one decay in frame 31 takes 0.8 and leaves 0.4. Padding to
  // 55 frames reaches the close in frame 54.
  std::vector<int> pads = {Z, 0, Z, 0, Z, 0, Z};  // boost in frame 6
  pads.resize(55, 0);
  Drive(pads);
  EXPECT_EQ(Game.BoostState, 50) << "closed in frame 54";
  EXPECT_NEAR(Game.Speed, 0.4f, 1e-5) << "one decay, in frame 31";
  Drive({Z});
  EXPECT_EQ(Game.TapCount, 1) << "the tap after closing did not count";
  std::vector<float> speeds = Drive({0, 0});
  // The next decay takes the remaining 0.4 to 0 instead of below it, and the run stops one frame
  // later.
  EXPECT_FLOAT_EQ(speeds[0], 0.0f) << "the decay of frame 56 took the last 0.4";
  EXPECT_EQ(Game.Scene, SceneResult) << "stopped for good in frame 57";
  EXPECT_EQ(Game.BoostState, 0);
}

TEST_F(DrivingTest, StartSequenceFrames) {
  struct Case {
    int t;
    int overlay;  // -1: none; -2: the sprite just before GO
  };
  // Overlay n is drawn from source (48·n, 320), 16 pixels right of the car. From t 191 the car is
  // drawn from (0, 128) at its own x instead of from (80, 0) at x − 16, as the expected draws
  // below show.
  const Case cases[] = {{0, -1},  {1, 0},   {40, 0},  {41, 1},  {60, 2},   {70, 3},  {71, -1},
                        {100, -1}, {101, 4}, {120, 5}, {130, 6}, {131, 7}, {190, 7}, {191, -2},
                        {200, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ResetDouble();
    BeginRun();
    Game.CarX = 20.5f;
    Game.RunTimer = c.t;
    CarStep();
    std::vector<std::string> expected;
    int sheet = Game.SpriteSheet;
    if (c.overlay == -2) {
      expected.push_back(Signature("DrawImageRect", {20, 108, 0, 128, 80, 128, sheet, 1, 0}));
    } else {
      expected.push_back(Signature("DrawImageRect", {4, 108, 80, 0, 112, 128, sheet, 1, 0}));
      if (c.overlay >= 0) {
        expected.push_back(
            Signature("DrawImageRect", {36, 108, 48 * c.overlay, 320, 48, 32, sheet, 1, 0}));
      }
    }
    EXPECT_EQ(Signatures(lib->Find("DrawImageRect")), expected);
    EXPECT_EQ(Game.RunTimer, c.t + 1);
    EXPECT_FLOAT_EQ(Game.CarX, 20.5f) << "no control before GO";
  }
}

TEST_F(DrivingTest, TheFirstFrameTakesTheStartingDistance) {
  BeginRun();
  RunFrames(1);
  EXPECT_GT(Game.Score, 0);
  EXPECT_FLOAT_EQ(Game.StartScore, static_cast<float>(Game.Score));
  int start = Game.Score;
  RunFrames(1);
  EXPECT_FLOAT_EQ(Game.StartScore, static_cast<float>(start));
}

TEST_F(DrivingTest, WaitingSprites) {
  struct Case {
    int t, score;
    int dx, dy, sx, sy, w, h;
  };
  // Before frame 232 the car is drawn only from source (288, 624), (368, 624) or (0, 0), as the
  // cases give. From frame 232, a score below 20 draws a 128×112 picture 20 left and 16 down. At
  // 20 the car returns to its waiting picture.
  const Case cases[] = {
      {201, 500, 0, 0, 288, 624, 80, 128},    {208, 500, 0, 0, 368, 624, 80, 128},
      {216, 500, 0, 0, 288, 624, 80, 128},    {224, 500, 0, 0, 0, 0, 80, 128},
      {231, 500, 0, 0, 0, 0, 80, 128},        {232, 19, -20, 16, 448, 400, 128, 112},
      {234, 19, -20, 16, 448, 512, 128, 112}, {235, 20, 0, 0, 288, 624, 80, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t << " " << c.score);
    ResetDouble();
    BeginRun();
    Game.CarX = 40.0f;
    Game.RunTimer = c.t;
    Game.Score = c.score;
    CarStep();
    EXPECT_EQ(lib->Find("DrawImageRect").at(0)->Signature(),
              Signature("DrawImageRect",
                        {40 + c.dx, 108 + c.dy, c.sx, c.sy, c.w, c.h, Game.SpriteSheet, 1, 0}));
  }
}

TEST_F(DrivingTest, RunningFramesSoundAStepOnFramesZeroAndTwo) {
  BeginDriving();
  Game.Speed = 17.0f;
  Game.BoostState = 50;
  Game.BoostWindow = 3;
  // StrideFrame 3 wraps to 0 on the first step, so the four frames draw stride pictures 0 to 3.
  Game.StrideFrame = 3;
  std::vector<int> framesDrawn;
  std::vector<bool> stepped;
  for (int i = 0; i < 4; ++i) {
    lib->NextFrame();
    CarStep();
    // CarX is put back after each step, so each frame starts from the same car position.
    Game.CarX = 40.0f;
    auto run = lib->FindWith("DrawImageRect", {}, lib->frame).at(0);
    // Stride picture n is at source x 192 + 112·n, so the index is read back from argument 2.
    framesDrawn.push_back(static_cast<int>((run->Int(2) - 192) / 112));
    stepped.push_back(!Played(Game.StepSound, lib->frame).empty());
  }
  EXPECT_EQ(framesDrawn, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(stepped, (std::vector<bool>{true, false, true, false}));
}

TEST_F(DrivingTest, SmokePuffsRestartBehindTheCar) {
  BeginDriving();
  Game.Speed = 10.0f;
  Game.BoostState = 50;
  Game.BoostWindow = 3;
  Game.CarX = 100.0f;
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    lib->NextFrame();
    Game.CarX = 100.0f;
    CarStep();
    for (const Call* c : lib->FindWith("DrawImageRect", {}, lib->frame)) {
      if (c->Int(6) == Game.SmokeImage) seen.push_back(c->Signature());
    }
  }
  int smoke = Game.SmokeImage;
  std::vector<std::string> expected;
  // Puff n is drawn from source x 112·n, 10 pixels further left in each frame. The seventh frame
  // starts the puff again at (36, 196) behind the car at x 100.
  for (int n = 0; n < 6; ++n) {
    expected.push_back(Signature("DrawImageRect", {-10 * n, 240, 112 * n, 0, 112, 32, smoke, 1, 0}));
  }
  expected.push_back(Signature("DrawImageRect", {36, 196, 0, 0, 112, 32, smoke, 1, 0}));
  EXPECT_EQ(seen, expected);
}

TEST_F(DrivingTest, F1EndsTheRoadAndTheNextStageEndsTheRun) {
  BeginDriving();
  // Key 0x3B (the F1Key of the carry tests) is scripted for frame 0. It empties the road and plays
  // the boom in that frame.
  lib->PressKey(0x3B, 0, 0);
  Drive({0});
  EXPECT_EQ(Game.SegmentCount, 0);
  EXPECT_EQ(Played(Game.BoomSound, 0).size(), 1u);
  Drive({0});
  EXPECT_EQ(Game.Scene, SceneCrash);
  EXPECT_EQ(Game.Crashed, 1);
}

TEST_F(DrivingTest, ReadyGoCaptionsMusicAndCurtain) {
  struct Case {
    int t;
    bool ready, go, music;
  };
  const Case cases[] = {{1, true, false, false},    {20, true, false, false},
                        {21, true, false, false},   {99, true, false, false},
                        {100, false, false, false}, {151, false, true, false},
                        {200, false, true, true},   {249, false, true, false},
                        {250, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ResetDouble();
    BeginRun();
    Game.RunTimer = c.t;
    ReadyGoStep();
    std::vector<std::string> seen;
    for (const Call* call : lib->FindAny({"DrawTextWithFont", "DrawRectangle", "PlaySoundHandle"})) {
      seen.push_back(call->Signature());
    }
    std::vector<std::string> expected;
    // Each caption is drawn as a dark shadow one pixel down and right, then as the white face.
    auto caption = [&](int x, int y, const std::string& text) {
      for (auto [dx, colour] : {std::pair{1, Rgb(55, 55, 55)}, std::pair{0, Rgb(255, 255, 255)}}) {
        Call call;
        call.name = "DrawTextWithFont";
        call.args = {int64_t{x + dx}, int64_t{y + dx}, text, int64_t{colour},
                     int64_t{Game.Font40}, int64_t{0}, int64_t{0}};
        expected.push_back(call.Signature());
      }
    };
    if (c.ready) caption(120, 90, "ＲＥＡＤＹ"_sjis);
    if (c.go) caption(160, 90, "ＧＯ！"_sjis);
    // The music starts only in the frame where RunTimer is 200, with the arguments 3 and 1.
    if (c.music) expected.push_back(Signature("PlaySoundHandle", {Game.MusicSound, 3, 1}));
    // The curtain opens 6 pixels a frame from the middle. At t 20 its halves reach y 0 and 240 and
    // are drawn for the last time.
    if (c.t <= 20) {
      expected.push_back(Signature("DrawRectangle", {0, 0, 320, 120 - 6 * c.t, 0, 1}));
      expected.push_back(Signature("DrawRectangle", {0, 120 + 6 * c.t, 320, 240, 0, 1}));
    }
    EXPECT_EQ(seen, expected);
  }
}

}  // namespace
