/*
 * Drives the results scene frame by frame and checks what it draws, plays and passes on. It covers
 * the speed-bonus bands, the three tally lines and the final score they produce, and when each
 * line appears. It also covers the car's reaction sprite and sound, and the switch to the ranking
 * scene. Each test sets GameState fields directly, advances ResultStep through the ScreenTest
 * fixture, and reads one frame's recorded calls back from the double.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ranking.h"
#include "results.h"
#include "scenes.h"
#include "screen_fixture.h"
#include "sjis_literal.h"

namespace {

class ResultsTest : public ScreenTest {
 protected:
  // Starts from a fresh double, GameState and ranking, then puts the scene on the results screen
  // with the car at 80.5, 108, so the expected sprites read x 80, y 108.
  void SetUp() override {
    ScreenTest::SetUp();
    ResetRanking();
    Game.Scene = SceneResult;
    Game.CarX = 80.5f;
    Game.CarY = 108.0f;
  }
  // One results frame entered with ResultTimer t.
  void FrameAt(int t) {
    // Setting ResultTimer before the step lets a test jump to any moment of the screen. The step
    // counts it on by one, so FrameAt(t) shows what the screen draws at t + 1.
    Game.ResultTimer = t;
    Frame(ResultStep);
  }
};

// Each band appears as its lower edge and as a reading just under the next edge, so a moved
// boundary fails one pair. From 220 the bonus is half the reading (239 gives 119), and from 240 it
// is the reading itself, truncated (312.5 gives 312).
TEST(SpeedBonus, ByKmReading) {
  struct Band {
    float km;
    int bonus;
  };
  const Band cases[] = {
      {0.0f, -1000},   {119.9f, -1000}, {120.0f, -900}, {129.9f, -900}, {130.0f, -800},
      {140.0f, -700},  {149.9f, -700},  {150.0f, -650}, {159.9f, -650}, {160.0f, -600},
      {170.0f, -300},  {180.0f, -100},  {199.9f, -100}, {200.0f, 0},    {219.9f, 0},
      {220.0f, 110},   {239.0f, 119},   {240.0f, 240},  {300.0f, 300},  {312.5f, 312},
  };
  for (const Band& c : cases) {
    EXPECT_EQ(SpeedBonusFor(c.km), c.bonus) << "km " << c.km;
  }
}

// One complete results screen: the inputs, the three texts the tally must show, the score written
// back to GameState and the row of the default ranking it enters.
struct RunCase {
  int score;
  float km;
  int brakeGauge;
  int staleBonus;  // left in GameState by an earlier results screen
  const char* kmText;
  const char* brakeText;
  const char* finalText;
  int finalScore;
  int entryRow;  // into the default table
};

TEST_F(ResultsTest, TallyAndFinalScore) {
  // The expected numbers follow final = score − speed bonus + brake cost, where the brake cost is
  // twice what the gauge lacks of 128. For the second run that is 30 − (−650) + 2 × (128 − 100) =
  // 736, and the stale 5000 in SpeedBonus must not leak in.
  const RunCase runs[] = {
      // Peaked at speed 30, never braked: the reading is earned back.
      {100, 300.0f, 128, 0, "300", "0", "-200", -200, 1},
      // The band from 150 to 160 counts, whatever an earlier run left behind.
      {30, 155.0f, 100, 5000, "155", "56", "736", 736, 4},
      {200, 119.9f, 128, 0, "119", "0", "1200", 1200, 0},
      {0, 230.0f, 128, 0, "230", "0", "-115", -115, 1},
      // A brake held past the end of the gauge costs more than 256.
      {50, 200.0f, -20, 0, "200", "296", "346", 346, 2},
  };
  for (const RunCase& run : runs) {
    // Each run starts from a clean state and ranking, so an earlier run's entry cannot shift the
    // expected row.
    ResetGameState();
    ResetRanking();
    Game.Scene = SceneResult;
    Game.Score = run.score;
    Game.MaxSpeed10 = run.km;
    Game.BrakeGauge = run.brakeGauge;
    Game.SpeedBonus = run.staleBonus;
    // The number the first ResultStep records under, since Frame advances the double before
    // stepping.
    const int first = lib->frame + 1;
    // 320 frames reach the handover to the ranking; the tally is read back from frame first + 200,
    // after every line has appeared.
    Frames(ResultStep, 320);
    const std::string what = "score " + std::to_string(run.score) + ", km " + std::to_string(run.km);
    struct Text {
      int x, y;
      const char* text;
    };
    for (const Text& t : {Text{160, 60, run.kmText}, Text{160, 110, run.brakeText},
                          Text{160, 160, run.finalText}}) {
      const int frame = first + 200;
      // Each tally line is drawn twice, white at its position and a shade one pixel right and
      // down, so exactly one call must sit at each spot.
      auto white = lib->FindWith("DrawTextWithFont", {t.x, t.y}, frame);
      auto shade = lib->FindWith("DrawTextWithFont", {t.x + 1, t.y + 1}, frame);
      ASSERT_EQ(white.size(), 1u) << what << "\n" << lib->Dump(frame);
      ASSERT_EQ(shade.size(), 1u) << what << "\n" << lib->Dump(frame);
      // Argument 2 of the text call is the string; both copies must carry the same text.
      EXPECT_EQ(white[0]->Text(2), t.text) << what;
      EXPECT_EQ(shade[0]->Text(2), t.text) << what;
    }
    EXPECT_EQ(Game.Score, run.finalScore) << what;
    EXPECT_EQ(Game.EntryRow, run.entryRow) << what;
    EXPECT_EQ(Game.Scene, SceneRanking) << what;
  }
}

// Labels appear at 31, 91 and 151, and each value with its unit thirty counts later. The frame
// entered at from − 2 must not draw a line at its spot, and the frame entered at from − 1 must
// draw it in white in Font20 with a 55, 55, 55 shade.
TEST_F(ResultsTest, TheTallyAppearsLineByLine) {
  Game.Score = 100;
  Game.MaxSpeed10 = 300.0f;
  struct Line {
    int from;  // first ResultTimer value (after the step's count) showing it
    int x, y;
    std::string text;
  };
  const Line lines[] = {
      {31, 160, 40, "最大速度"_sjis}, {61, 160, 60, "300"},     {61, 190, 60, "km"},
      {91, 160, 90, "ブレーキ"_sjis}, {121, 160, 110, "0"},      {121, 192, 110, "cp"},
      {151, 160, 140, "最終スコア"_sjis}, {181, 160, 160, "-200"}, {181, 208, 160, "cp"},
  };
  for (const Line& line : lines) {
    FrameAt(line.from - 2);
    // The same string can be drawn elsewhere (two lines end in "cp"), so only a call at the line's
    // own position counts as too early.
    for (const Call* call : lib->FindText(line.text, lib->frame)) {
      EXPECT_FALSE(call->Int(0) == line.x && call->Int(1) == line.y)
          << line.text << " too early\n" << lib->Dump(lib->frame);
    }
    FrameAt(line.from - 1);
    const int frame = lib->frame;
    bool shown = false;
    for (const Call* call : lib->FindText(line.text, frame)) {
      if (call->Int(0) != line.x || call->Int(1) != line.y) continue;
      shown = true;
      EXPECT_EQ(call->Int(3), Rgb(255, 255, 255));
      EXPECT_EQ(call->Int(4), Game.Font20);
    }
    EXPECT_TRUE(shown) << line.text << "\n" << lib->Dump(frame);
    auto shade = lib->FindWith("DrawTextWithFont", {line.x + 1, line.y + 1}, frame);
    ASSERT_EQ(shade.size(), 1u) << line.text << "\n" << lib->Dump(frame);
    EXPECT_EQ(shade[0]->Int(3), Rgb(55, 55, 55));
  }
}

// MaxSpeed10 200 and a full gauge leave the score unchanged. Under 250 the good sound plays only
// on the frame entered at 195; from 250 to 499 the fair sound plays then. From 500 no sound plays,
// and from 196 the sprite drops to y 140 with a 96-pixel-high frame.
TEST_F(ResultsTest, ReactionsToTheFinalScore) {
  struct Case {
    int finalScore;
    int t;
    std::vector<int64_t> sprite;  // x, y, source x, y, width, height
    const char* sound;            // "good", "fair" or ""
  };
  const Case cases[] = {
      {249, 190, {80, 108, 288, 624, 80, 128}, ""},  // still waiting
      {249, 191, {80, 108, 0, 0, 80, 128}, ""},
      {249, 195, {80, 108, 160, 352, 80, 128}, "good"},
      {249, 200, {80, 108, 0, 352, 80, 128}, ""},
      {249, 202, {80, 108, 80, 352, 80, 128}, ""},
      {250, 193, {80, 108, 0, 0, 80, 128}, ""},
      {250, 195, {80, 108, 192, 624, 96, 128}, "fair"},
      {499, 199, {80, 108, 96, 624, 96, 128}, ""},
      {499, 204, {80, 108, 0, 624, 96, 128}, ""},
      {500, 195, {80, 108, 160, 352, 80, 128}, ""},
      {500, 196, {80, 140, 256, 384, 80, 96}, ""},
      {2000, 198, {80, 140, 336, 384, 80, 96}, ""},
      {2000, 300, {80, 140, 336, 384, 80, 96}, ""},
  };
  for (const Case& c : cases) {
    Game.Score = c.finalScore;  // with no bonus and no braking it is the final score
    Game.MaxSpeed10 = 200.0f;
    Game.BrakeGauge = 128;
    FrameAt(c.t);
    const int frame = lib->frame;
    auto sprites = lib->Find("DrawImageRect", frame);
    ASSERT_EQ(sprites.size(), 1u) << "F " << c.finalScore << " T " << c.t << "\n" << lib->Dump(frame);
    for (size_t a = 0; a < c.sprite.size(); ++a) {
      EXPECT_EQ(sprites[0]->Int(a), c.sprite[a]) << "F " << c.finalScore << " T " << c.t << ": "
                                                 << sprites[0]->Describe();
    }
    EXPECT_EQ(sprites[0]->Int(7), 1);  // colour-keyed
    std::vector<int> played;
    for (const Call* call : lib->Find("PlaySoundHandle", frame)) played.push_back(call->Int(0));
    std::vector<int> expected;
    if (std::string(c.sound) == "good") expected = {Game.GoodResultSound};
    if (std::string(c.sound) == "fair") expected = {Game.FairResultSound};
    EXPECT_EQ(played, expected) << "F " << c.finalScore << " T " << c.t << "\n" << lib->Dump(frame);
  }
}

// A score of 12 leaves the car close to the road's end, and the waiting frame at 190 then comes
// from a larger sheet area drawn at 60, 124 rather than at the car.
TEST_F(ResultsTest, WaitingNearTheEdge) {
  Game.Score = 12;
  FrameAt(190);
  auto sprites = lib->Find("DrawImageRect", lib->frame);
  ASSERT_EQ(sprites.size(), 1u) << lib->Dump(lib->frame);
  const std::vector<int64_t> expected = {60, 124, 448, 512, 128, 112};
  for (size_t a = 0; a < expected.size(); ++a) {
    EXPECT_EQ(sprites[0]->Int(a), expected[a]) << sprites[0]->Describe();
  }
}

// Entering at 319 makes the step count to 320, the last frame. It keeps the score, puts the car
// back at x 8, clears scroll, top speed, run timer and road end, stops the brake sound before the
// music and blacks out the screen with no text.
TEST_F(ResultsTest, TheLastFrameHandsOverToTheRanking) {
  Game.Score = 300;
  Game.MaxSpeed10 = 210.0f;
  Game.Speed = 0.0f;
  Game.Scroll = 5000.0f;
  // Set non-zero so the reset on handover shows.
  Game.RunTimer = 777;
  Game.RoadEnd = 9000;
  FrameAt(319);
  const int frame = lib->frame;
  EXPECT_EQ(Game.Scene, SceneRanking);
  EXPECT_EQ(Game.ResultTimer, 0);
  EXPECT_EQ(Game.Score, 300);
  EXPECT_EQ(Game.EntryRow, 2);
  EXPECT_FLOAT_EQ(Game.CarX, 8.0f);
  EXPECT_FLOAT_EQ(Game.CarY, 108.0f);
  EXPECT_FLOAT_EQ(Game.Scroll, 0.0f);
  EXPECT_FLOAT_EQ(Game.MaxSpeed10, 0.0f);
  EXPECT_EQ(Game.RunTimer, 0);
  EXPECT_EQ(Game.RoadEnd, 0);
  std::vector<int> stopped;
  for (const Call* call : lib->Find("StopSoundHandle", frame)) stopped.push_back(call->Int(0));
  EXPECT_EQ(stopped, (std::vector<int>{Game.BrakeSound, Game.MusicSound})) << lib->Dump(frame);
  auto black = lib->FindWith("DrawRectangle", {0, 0, 320, 240}, frame);
  ASSERT_EQ(black.size(), 1u) << lib->Dump(frame);
  EXPECT_EQ(black[0]->Int(4), Rgb(0, 0, 0));
  EXPECT_EQ(black[0]->Int(5), 1);
  EXPECT_TRUE(lib->Find("DrawTextWithFont", frame).empty()) << lib->Dump(frame);
  // The score is saved with the initials, not here.
  EXPECT_FALSE(std::filesystem::exists(ScoreFileName));
}

}  // namespace
