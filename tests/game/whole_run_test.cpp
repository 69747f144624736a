// One whole game from the title to a new TOP 5 row, played through the frame
// loop with pad input chosen frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "game_fixture.h"
#include "ranking.h"
#include "results.h"
#include "screen_fixture.h"
#include "temp_dir.h"

namespace {

class WholeRunTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadRanking();  // no score.dat yet: the default table
  }

  void Step(int pad) {
    lib->AppendPad(pad);
    RunFrame();
  }
  // Frames without input until `done` holds; false if it never does.
  template <typename Done>
  bool IdleUntil(Done done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Step(0);
    return done();
  }
  // A key pressed after a frame without input.
  void Press(int pad) {
    Step(0);
    Step(pad);
  }

  // Taps up to about speed 20, then brakes in time to stop short of the edge.
  void Drive() {
    bool braking = false;
    for (int frame = 0; frame < 5000 && Game.Scene == SceneRun; ++frame) {
      const float remaining = static_cast<float>(Game.EdgeX) - Game.CarX - 30.0f;
      if (!braking && remaining < Game.Speed * Game.Speed / 0.4f + 300.0f) braking = true;
      if (braking) {
        Step(PadLeft);
      } else if (Game.Speed < 20.0f && Game.BoostState < 50) {
        Step(frame % 2 == 0 ? PadButton(0) : 0);
      } else {
        Step(0);
      }
    }
  }

  testsupport::TempWorkingDir directory_{"zumbat-whole-run"};
};

TEST_F(WholeRunTest, FromTheTitleToANewRowInScoreDat) {
  Press(PadButton(0));
  ASSERT_EQ(Game.Scene, SceneMenu);
  Press(PadButton(0));  // START
  ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneInstructions; }, 60));

  // The instruction picture is skipped once it has slid in.
  ASSERT_TRUE(IdleUntil([] { return Game.MenuTimer <= 500; }, 120));
  Step(PadButton(1));
  ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneRun; }, 41)) << "not skipped";

  ASSERT_TRUE(IdleUntil([] { return Game.RunTimer > 201; }, 210));
  Drive();
  ASSERT_EQ(Game.Scene, SceneResult) << "the run ended in scene " << Game.Scene << " with speed "
                                     << Game.Speed << ", edge at " << Game.EdgeX;
  EXPECT_EQ(Game.BrakeUsed, 1);
  const float km = Game.MaxSpeed10;
  EXPECT_GE(km, 200.0f);
  EXPECT_LT(km, 300.0f);
  const int distance = Game.Score;
  const int penalty = 256 - 2 * Game.BrakeGauge;
  EXPECT_GT(penalty, 0);

  const int resultsStart = lib->frame + 1;
  ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneRanking; }, 330));
  const int finalScore = distance - SpeedBonusFor(km) + penalty;
  EXPECT_EQ(Game.Score, finalScore);
  EXPECT_EQ(lib->FindText(std::to_string(static_cast<int>(km)), resultsStart + 100).size(), 2u)
      << lib->Dump(resultsStart + 100);
  EXPECT_EQ(lib->FindText(std::to_string(penalty), resultsStart + 150).size(), 2u)
      << lib->Dump(resultsStart + 150);
  EXPECT_EQ(lib->FindText(std::to_string(finalScore), resultsStart + 250).size(), 2u)
      << lib->Dump(resultsStart + 250);

  ASSERT_GT(Game.EntryRow, 0) << "final score " << finalScore << " made no row";
  const int row = Game.EntryRow - 1;
  EXPECT_EQ(Game.RankScore[row], finalScore);
  EXPECT_EQ(std::string(Game.RankName[row], 3), "AAA");

  // Z, then B, then A as it stands.
  for (int pad : {PadUp, PadRight, PadDown, PadRight, PadButton(0)}) Press(pad);
  EXPECT_EQ(Game.EntryRow, 0);
  Step(0);
  EXPECT_EQ(Game.Scene, SceneTitle);

  std::vector<ScoreRecord> table = {{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}, {1000, "PUD"}};
  table.insert(table.begin() + row, {finalScore, "ZBA"});
  table.pop_back();
  EXPECT_EQ(ReadBytes(ScoreFileName), ScoreFile(table)) << "final score " << finalScore;
}

}  // namespace
