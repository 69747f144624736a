// Crashes and falls: the animation families, the game-over lines, and the
// RETRY / END choice with what each resets.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gamelib/gamelib.h"
#include "sjis_literal.h"

namespace {

// The first pad button, which these tests press to make the RETRY / END choice and which the run
// also takes as a decide key.
constexpr int Z = PadButton(0);

// The game-over captions as Shift-JIS strings; FallTest picks one or two of them for each crash
// kind by index, and LinesShown counts any of them.
const std::string gameOverLines[] = {
    "ああ　しんじゃった"_sjis,       "ざんねん！わたしのぼうけんは"_sjis,   "ここでおわってしまった！"_sjis,
    "おお　ずんばっとよ"_sjis,       "しんでしまうとはなにごとだ"_sjis,     "そんな　ばかなー！"_sjis,
    "ズンバットは　バラバラになった"_sjis, "ＺＵＭＢＡＴは　はいになりました"_sjis,
};

// Helpers that count what a crash frame drew or played. The frame numbers they take are the
// double's frames, and EndRun makes these equal to SceneTimer.
class CrashTest : public GameTest {
 protected:
  // A run at `speed` that ends in frame 0; frame T of the crash scene is then
  // the double's frame T. With `overEdge` the road ends just ahead of the car.
  void EndRun(float speed, bool overEdge, int crashKind) {
    BeginDriving(8);
    // The same mid-boost state that the driving tests give a car already at speed. Without it, the
    // one frame would not move the car at `speed`.
    Game.Speed = speed;
    Game.BoostState = 1;
    Game.BoostWindow = 3;
    Game.CarX = 80.0f;
    if (overEdge) Game.Scroll = 640.0f * 8 - 70.0f - speed;  // edge at x 70, car at 50
    // The crash kind comes from the game's next random draw. Seeding it here fixes which family of
    // animation and which game-over line the test sees.
    SeedForNextDraw(6, crashKind);
    // A single frame of the run must already end in a crash. Otherwise the scene timer and the
    // double's frames would not match.
    RunFrames(1);
    ASSERT_EQ(Game.Scene, SceneCrash) << lib->Dump(0);
  }

  // Runs crash frames until SceneTimer reaches `t`.
  void RunUntil(int t) {
    while (Game.SceneTimer < t) RunFrame();
  }

  // Sums over all eight lines, so a kind that shows two lines counts 2 in each frame that shows
  // them.
  int LinesShown(int frame) const {
    int n = 0;
    for (const std::string& line : gameOverLines) n += static_cast<int>(lib->FindText(line, frame).size());
    return n;
  }

  // The frames in which `sound` was started, in the order of the calls.
  std::vector<int> SoundFrames(int sound) const {
    std::vector<int> frames;
    for (const Call* c : Played(sound)) frames.push_back(c->frame);
    return frames;
  }

  // Scaled draws carry the source y at argument 5 and the image at 8, and plain draws carry them
  // at 3 and 6. Only draws from the sprite sheet are counted.
  int SpriteDraws(int frame, int srcY) const {
    int n = 0;
    for (const Call* c : lib->FindAny({"DrawImageRect", "DrawImageRectScaled"}, frame)) {
      bool scaled = c->name == "DrawImageRectScaled";
      if (c->Int(scaled ? 5 : 3) == srcY && c->Int(scaled ? 8 : 6) == Game.SpriteSheet) ++n;
    }
    return n;
  }

  // RETRY is drawn twice when shown, first as a grey shadow and then as the white face, as
  // TheChoiceAndItsCursor checks.
  bool ChoiceShown(int frame) const { return lib->FindText("RETRY", frame).size() == 2; }
};

// The parameter is the crash kind. Kinds 0 to 2 are family A and 3 to 5 are family B.
class OverSpeedTest : public CrashTest, public ::testing::WithParamInterface<int> {};

TEST_P(OverSpeedTest, PlaysTheFamilyOfItsKindAndNeverALine) {
  int kind = GetParam();
  bool familyA = kind <= 2;
  // A speed of 30.5 crashes on the road itself, while the falls below use 30.0 over the edge. The
  // over-speed crash never shows a game-over line.
  EndRun(30.5f, false, kind);
  RunUntil(210);
  EXPECT_EQ(Game.CrashKind, kind);
  for (int t = 1; t <= 210; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(LinesShown(t), 0) << lib->Dump(t);
    EXPECT_EQ(ChoiceShown(t), t >= 200);
  }
  // Family A animates from sprite row 240 and family B from row 480, and neither ever draws the
  // other's row.
  int srcY = familyA ? 240 : 480, otherY = familyA ? 480 : 240;
  for (int t : {1, 59, 60, 99}) EXPECT_EQ(SpriteDraws(t, srcY), 1) << t << "\n" << lib->Dump(t);
  for (int t : {1, 60, 100}) EXPECT_EQ(SpriteDraws(t, otherY), 0) << t;
  // Family A's last car picture is in frame 123. Frame 124 plays the decide sound and starts the
  // twinkle instead.
  EXPECT_EQ(SpriteDraws(123, 240), familyA ? 1 : 0);
  EXPECT_EQ(SpriteDraws(124, 240), 0);
  EXPECT_EQ(SpriteDraws(205, 480), familyA ? 0 : 1) << "family B tumbles on";
  // The two families sound the crash at the same first two frames and differ only in the third.
  EXPECT_EQ(SoundFrames(Game.CrashSound),
            (familyA ? std::vector<int>{1, 60, 100} : std::vector<int>{1, 60, 90}));
  EXPECT_EQ(SoundFrames(Game.DecideSound), (familyA ? std::vector<int>{124} : std::vector<int>{}));
  EXPECT_TRUE(SoundFrames(Game.FallSound).empty());
  // The music is stopped in frame 60, when the second crash sound plays.
  EXPECT_FALSE(lib->FindWith("StopSoundHandle", {Game.MusicSound}, 60).empty());
  EXPECT_EQ(Game.FallFrames, 0);
}

// Range's end is exclusive, so this covers kinds 0 to 5.
INSTANTIATE_TEST_SUITE_P(Kinds, OverSpeedTest, ::testing::Range(0, 6));

TEST_F(CrashTest, FamilyAShrinksToAPointThenTwinkles) {
  EndRun(30.5f, false, 0);
  RunUntil(136);
  // At frame 100 the car is drawn scaled from its 128×128 picture at (384, 240). The destination
  // spans 126 pixels each way.
  auto first = lib->Find("DrawImageRectScaled", 100).at(0);
  EXPECT_EQ(first->Signature(), Signature("DrawImageRectScaled", {-127, 61, -1, 187, 384, 240, 128,
                                                                  128, Game.SpriteSheet, 1}));
  // The twinkle's six pictures, two frames each, side by side in the sheet.
  const int twinkleX[] = {16, 16, 32, 32, 48, 48, 64, 64, 80, 80, 96, 96};
  // Each frame from 124 to 135 draws one 16×16 twinkle picture at (160, 24), taken from the table
  // by t − 124.
  for (int t = 124; t <= 135; ++t) {
    EXPECT_EQ(lib->FindWith("DrawImageRect", {160, 24, twinkleX[t - 124], 304, 16, 16}, t).size(), 1u)
        << "frame " << t << "\n" << lib->Dump(t);
  }
  // After the twelve twinkle frames nothing more is drawn there.
  EXPECT_TRUE(lib->FindWith("DrawImageRect", {160, 24}, 136).empty());
}

TEST_F(CrashTest, FamilyBTumblesTwiceItsSize) {
  EndRun(30.5f, false, 3);
  RunUntil(90);
  auto tumble = lib->Find("DrawImageRectScaled", 90).at(0);
  // CarX -128, CarY 20, Zoom 1: 56 pixels out on every side; frame 90 mod 4 = 2.
  EXPECT_EQ(tumble->Signature(), Signature("DrawImageRectScaled", {-184, -36, 40, 188, 224, 480, 112,
                                                                   112, Game.SpriteSheet, 1}));
}

// A crash kind and the game-over lines it must show, as (x, y, text) in the order they are drawn.
struct FallCase {
  int kind;
  std::vector<std::tuple<int, int, std::string>> lines;
};

class FallTest : public CrashTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, OverTheEdgeAtThirtyFallsAndShowsTheLineOfItsKind) {
  const FallCase& c = GetParam();
  EndRun(30.0f, true, c.kind);
  RunUntil(201);
  EXPECT_EQ(Game.CrashKind, c.kind);
  EXPECT_EQ(Game.Score, 0) << "a fall scores nothing";
  // A fall plays the fall sound in its first frame and the boom in frame 99, just before the lines
  // appear.
  EXPECT_EQ(SoundFrames(Game.FallSound), std::vector<int>{1});
  EXPECT_EQ(SoundFrames(Game.BoomSound), std::vector<int>{99});
  // The falling car uses sprite row 128 in frame 1 and row 144 in frame 2.
  EXPECT_EQ(SpriteDraws(1, 128), 1);
  EXPECT_EQ(SpriteDraws(2, 144), 1);
  // The lines show from frame 100 to frame 199 only, and the choice replaces them at 200.
  for (int t : {99, 200}) EXPECT_EQ(LinesShown(t), 0) << t;
  for (int t : {100, 150, 199}) {
    SCOPED_TRACE(t);
    std::vector<std::string> seen, expected;
    for (const Call* call : lib->Find("DrawTextWithFont", t)) {
      // Only 10-point text at y 100 or lower on the screen is kept, so other captions in the frame
      // do not enter the comparison.
      if (call->Int(4) == Game.Font10 && call->Int(1) >= 100) seen.push_back(call->Signature());
    }
    for (auto [x, y, text] : c.lines) {
      // Each expected line is built as a Call, so its signature has the same form as the recorded
      // draw: white, 10-point font, last two arguments 0.
      Call line{t, "DrawTextWithFont", {int64_t{x}, int64_t{y}, std::string(text),
                                        int64_t{Rgb(255, 255, 255)}, int64_t{Game.Font10},
                                        int64_t{0}, int64_t{0}}};
      expected.push_back(line.Signature());
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(ChoiceShown(t));
  }
  EXPECT_TRUE(ChoiceShown(200));
}

// Kinds 0 and 3 show one line at x 120. Kinds 1 and 2 show two lines at x 90, 10 pixels apart.
// Kinds 4 and 5 show one line at x 90.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FallTest,
    ::testing::Values(
        FallCase{0, {{120, 110, gameOverLines[0]}}},
        FallCase{1, {{90, 110, gameOverLines[1]}, {90, 120, gameOverLines[2]}}},
        FallCase{2, {{90, 110, gameOverLines[3]}, {90, 120, gameOverLines[4]}}},
        FallCase{3, {{120, 110, gameOverLines[5]}}},
        FallCase{4, {{90, 110, gameOverLines[6]}}},
        FallCase{5, {{90, 110, gameOverLines[7]}}}));

TEST_F(CrashTest, TheChoiceAndItsCursor) {
  EndRun(30.0f, true, 0);
  RunUntil(199);
  // Clears the script first. The pads that follow are indexed by frame number, so the f zeros
  // cover every frame before f.
  lib->ScriptPads({}, 0);
  int f = lib->frame + 1;
  std::vector<int> pads(f, 0);
  for (int mask : {PadDown, 0, PadDown, 0, PadUp, 0}) pads.push_back(mask);
  lib->ScriptPads(pads);
  std::vector<int> cursor;
  for (int i = 0; i < 6; ++i) {
    RunFrame();
    cursor.push_back(Game.Cursor);
  }
  // Each press moves the cursor to the other entry. Down from END and Up from RETRY wrap around,
  // so the cursor reads 1, 1, 0, 0, 1, 1 over the masks Down, 0, Down, 0, Up, 0.
  EXPECT_EQ(cursor, (std::vector<int>{1, 1, 0, 0, 1, 1}));
  // One step sound for each press, and none for the frames without input.
  EXPECT_EQ(SoundFrames(Game.StepSound), (std::vector<int>{f, f + 2, f + 4}));
  std::vector<std::string> texts;
  for (const Call* call : lib->Find("DrawTextWithFont", f)) {
    if (call->Int(4) == Game.Font20 && call->Int(1) > 100) texts.push_back(call->Describe());
  }
  auto text = [&](int x, int y, const char* s, unsigned colour) {
    return Call{f, "DrawTextWithFont", {int64_t{x}, int64_t{y}, std::string(s), int64_t{colour},
                                        int64_t{Game.Font20}, int64_t{0}, int64_t{0}}}
        .Describe();
  };
  // Each entry is drawn as a grey shadow one pixel down and right, then as the white face. All
  // shadows come before all faces.
  unsigned grey = Rgb(155, 155, 155), white = Rgb(255, 255, 255);
  EXPECT_EQ(texts, (std::vector<std::string>{text(133, 133, "RETRY", grey),
                                             text(133, 153, "END", grey),
                                             text(132, 132, "RETRY", white),
                                             text(132, 152, "END", white)}));
  // The cursor picture sits beside END in frame f and beside RETRY in frame f + 2, after the
  // second Down wrapped it.
  EXPECT_EQ(lib->FindWith("DrawImageRect", {110, 156, 192, 288, 16, 16}, f).size(), 1u);
  EXPECT_EQ(lib->FindWith("DrawImageRect", {110, 136, 192, 288, 16, 16}, f + 2).size(), 1u);
}

TEST_F(CrashTest, RetryStartsANewRoadAtOnceFromTheStartLine) {
  EndRun(30.0f, true, 2);
  RunUntil(205);
  // Values from a played run that RETRY must put back, as the table below checks.
  Game.BackShift = -77;
  Game.BrakeGauge = 90;
  Game.BrakeUsed = 1;
  Game.MaxSpeed10 = 300.0f;
  // Replays the draws RETRY is expected to make with seed 4242: a segment count of 8 to 19, then
  // three layer offsets from 0 down to −319. Reseeding lets the game make the same draws.
  SeedGameRand(4242);
  int segments = GameRand() % 12 + 8;
  int l1 = -(GameRand() % 320), l2 = -(GameRand() % 320), l3 = -(GameRand() % 320);
  SeedGameRand(4242);
  int f = lib->frame + 1;
  std::vector<int> pads(f, 0);
  // A frame without input before the Z, so that the Z is a change the choice takes as a press.
  pads.push_back(0);
  pads.push_back(Z);
  lib->ScriptPads(pads);
  RunFrames(2);
  EXPECT_EQ(Game.Scene, SceneRun);
  EXPECT_EQ(Game.SegmentCount, segments);
  EXPECT_EQ(Game.Layer1X, l1);
  EXPECT_EQ(Game.Layer2X, l2);
  EXPECT_EQ(Game.Layer3X, l3);
  EXPECT_EQ(Game.Cursor, 0);
  EXPECT_TRUE(SoundFrames(Game.DecideSound).empty()) << "no sound for the choice";
  // Stored as doubles so that int and float fields can share one table.
  struct Field {
    const char* name;
    double value, expected;
  };
  const Field fields[] = {
      {"Crashed", double(Game.Crashed), 0},        {"CarX", Game.CarX, 8},
      {"CarY", Game.CarY, 108},                     {"Speed", Game.Speed, 0},
      {"Scroll", Game.Scroll, 0},                   {"BackShift", double(Game.BackShift), 0},
      {"FallFrames", double(Game.FallFrames), 0},   {"SceneTimer", double(Game.SceneTimer), 0},
      {"RunTimer", double(Game.RunTimer), 0},       {"CrashDy", double(Game.CrashDy), 0},
      {"MaxSpeed10", Game.MaxSpeed10, 0},           {"Zoom", Game.Zoom, 1},
      {"BrakeGauge", double(Game.BrakeGauge), 128}, {"BrakeUsed", double(Game.BrakeUsed), 0},
      {"Score", double(Game.Score), 0},             {"ResultTimer", double(Game.ResultTimer), 0},
      {"MenuTimer", double(Game.MenuTimer), 0},
  };
  for (const Field& field : fields) EXPECT_EQ(field.value, field.expected) << field.name;

  // The very next frame is the first of the new run: curtain and READY.
  int next = RunFrames(1);
  // At RunTimer 1 the curtain's top half still covers y 0 to 114, which is 120 − 6·1.
  EXPECT_EQ(lib->FindWith("DrawRectangle", {0, 0, 320, 114}, next).size(), 1u) << lib->Dump(next);
  // READY is drawn twice, as shadow and face.
  EXPECT_EQ(lib->FindText("ＲＥＡＤＹ"_sjis, next).size(), 2u);
}

TEST_F(CrashTest, EndGoesToTheRanking) {
  EndRun(30.5f, false, 4);
  RunUntil(205);
  // Down moves to END, the empty frame lets go of it, and then Z chooses END.
  int f = lib->frame + 1;
  std::vector<int> pads(f, 0);
  for (int mask : {PadDown, 0, Z}) pads.push_back(mask);
  lib->ScriptPads(pads);
  RunFrames(3);
  EXPECT_EQ(Game.Scene, SceneRanking);
  EXPECT_EQ(Game.Cursor, 0);
  EXPECT_EQ(Game.Crashed, 0);
  EXPECT_EQ(Game.SceneTimer, 0);
  EXPECT_FLOAT_EQ(Game.Zoom, 1.0f);
  EXPECT_FLOAT_EQ(Game.Speed, 0.0f);
  EXPECT_FLOAT_EQ(Game.CarX, 8.0f);
  EXPECT_TRUE(SoundFrames(Game.DecideSound).empty());
}

TEST_F(CrashTest, ADecideKeyHeldFromTheRunChoosesNothing) {
  EndRun(30.0f, true, 0);
  // Z stays held from the run's last frame into the choice. Holding it must not choose until it is
  // let go and pressed again.
  lib->ScriptPads({}, Z);
  RunUntil(230);
  EXPECT_EQ(Game.Scene, SceneCrash);
  std::vector<int> pads(lib->frame + 1, Z);
  pads.push_back(0);
  pads.push_back(Z);
  lib->ScriptPads(pads);
  RunFrames(2);
  EXPECT_EQ(Game.Scene, SceneRun);
}

}  // namespace
