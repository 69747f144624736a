// What one run leaves to the next: the taps toward a boost, the boost window,
// the stride, footstep and smoke counters, the layers' drift counter and the
// speed bonus go on into the next run whichever way it begins; the
// background's shift goes back to 0 on RETRY only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gamelib/gamelib.h"

namespace {

constexpr int Z = PadButton(0);
constexpr int F1Key = 0x3B;

struct Carried {
  int tapCount, boostWindow, strideCounter, strideFrame, stepSoundState;
  int smokeX, smokeY, smokeFrame, layerTick, speedBonus, backShift;
};

Carried Read() {
  return {Game.TapCount,   Game.BoostWindow, Game.StrideCounter, Game.StrideFrame,
          Game.StepSoundState, Game.SmokeX,  Game.SmokeY,        Game.SmokeFrame,
          Game.LayerTick,  Game.SpeedBonus,  Game.BackShift};
}

void Write(const Carried& c) {
  Game.TapCount = c.tapCount;
  Game.BoostWindow = c.boostWindow;
  Game.StrideCounter = c.strideCounter;
  Game.StrideFrame = c.strideFrame;
  Game.StepSoundState = c.stepSoundState;
  Game.SmokeX = c.smokeX;
  Game.SmokeY = c.smokeY;
  Game.SmokeFrame = c.smokeFrame;
  Game.LayerTick = c.layerTick;
  Game.SpeedBonus = c.speedBonus;
  Game.BackShift = c.backShift;
}

// Each field against its expectation, named, so that a failure says which.
void ExpectCarried(const Carried& seen, const Carried& want, const std::string& way) {
  const struct {
    const char* name;
    int seen, want;
  } fields[] = {
      {"TapCount", seen.tapCount, want.tapCount},
      {"BoostWindow", seen.boostWindow, want.boostWindow},
      {"StrideCounter", seen.strideCounter, want.strideCounter},
      {"StrideFrame", seen.strideFrame, want.strideFrame},
      {"StepSoundState", seen.stepSoundState, want.stepSoundState},
      {"SmokeX", seen.smokeX, want.smokeX},
      {"SmokeY", seen.smokeY, want.smokeY},
      {"SmokeFrame", seen.smokeFrame, want.smokeFrame},
      {"LayerTick", seen.layerTick, want.layerTick},
      {"SpeedBonus", seen.speedBonus, want.speedBonus},
      {"BackShift", seen.backShift, want.backShift},
  };
  for (const auto& f : fields) EXPECT_EQ(f.seen, f.want) << f.name << " after " << way;
}

// What a run could leave behind: two taps short of a boost, a running stride,
// a puff of smoke on its way, the layers part-way through their drift.
constexpr Carried kLeftovers = {2, 13, 5, 3, 4, 77, 12, 4, 37, 42, -99};

class CarryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadRanking();  // no score.dat here: the default table
  }

 public:  // the ways into a run below are tables of calls to these

  void Step(int pad) {
    lib->AppendPad(pad);
    RunFrame();
  }
  void Press(int pad) {
    Step(0);
    Step(pad);
  }
  // Frames without input until `done` holds; false if it never does.
  bool IdleUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Step(0);
    return done();
  }

  // A run whose road ends under the car, played to the RETRY / END choice.
  void FallToTheChoice() {
    BeginDriving(0);
    Step(0);
    ASSERT_EQ(Game.Scene, SceneCrash);
    ASSERT_TRUE(IdleUntil([] { return Game.SceneTimer >= 200; }, 210));
  }

  // The results' last frame, for a run that made no row of the TOP 5.
  void ToTheResultsEnd() {
    BeginDriving();
    Game.Scene = SceneResult;
    Game.ResultTimer = 319;
  }

  // From the ranking screen through the title, the menu's START and the
  // instruction picture (skipped) to the frame in which the next run begins.
  void FromTheRankingToTheNextRun() {
    ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneRanking; }, 2));
    ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneTitle; }, 1200));
    Press(Z);
    ASSERT_EQ(Game.Scene, SceneMenu);
    Press(Z);  // START
    ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneInstructions; }, 60));
    ASSERT_TRUE(IdleUntil([] { return Game.MenuTimer <= 500; }, 120));
    Step(Z);
    ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneRun; }, 41));
  }
};

TEST_F(CarryTest, EveryWayIntoARunCarriesTheCountersAndOnlyRetryResetsTheShift) {
  Carried afterRetry = kLeftovers;
  afterRetry.backShift = 0;
  // The results' last frame drifts the layers once more.
  Carried afterResults = kLeftovers;
  afterResults.layerTick += 1;
  const struct {
    const char* way;
    std::function<void(CarryTest&)> leadIn, go;
    Carried want;
  } ways[] = {
      {"RETRY", [](CarryTest& t) { t.FallToTheChoice(); }, [](CarryTest& t) { t.Press(Z); },
       afterRetry},
      {"END, the ranking and the title", [](CarryTest& t) { t.FallToTheChoice(); },
       [](CarryTest& t) {
         t.Press(PadDown);
         t.Press(Z);
         t.FromTheRankingToTheNextRun();
       },
       kLeftovers},
      {"the results, the ranking and the title", [](CarryTest& t) { t.ToTheResultsEnd(); },
       [](CarryTest& t) {
         t.Step(0);
         ASSERT_EQ(Game.EntryRow, 0) << "no row of the TOP 5 to type";
         t.FromTheRankingToTheNextRun();
       },
       afterResults},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    w.leadIn(*this);
    Write(kLeftovers);
    w.go(*this);
    ASSERT_EQ(Game.Scene, SceneRun);
    EXPECT_EQ(Game.RunTimer, 0) << "checked before the new run's first step";
    ExpectCarried(Read(), w.want, w.way);
    EXPECT_EQ(Game.BrakeGauge, 128);
    EXPECT_FLOAT_EQ(Game.CarX, 8.0f);
  }
}

// A run whose fourth tap boosted and whose fifth counted toward the next
// boost leaves two taps: after RETRY, two more give the first boost.
TEST_F(CarryTest, TapsLeftOverCountTowardTheNextRunsFirstBoost) {
  BeginDriving();
  for (int pad : {Z, 0, Z, 0, Z, 0, Z, 0, Z}) Step(pad);
  ASSERT_EQ(Game.TapCount, 2);
  lib->PressKey(F1Key, lib->frame + 1, lib->frame + 1);
  ASSERT_TRUE(IdleUntil([] { return Game.Scene == SceneCrash; }, 3));
  ASSERT_TRUE(IdleUntil([] { return Game.SceneTimer >= 200; }, 210));
  Press(Z);  // RETRY
  ASSERT_EQ(Game.Scene, SceneRun);
  ASSERT_TRUE(IdleUntil([] { return Game.RunTimer > 201; }, 210));
  Step(Z);
  EXPECT_FLOAT_EQ(Game.Speed, 0.0f) << "three taps of four";
  Step(0);
  Step(Z);
  EXPECT_NEAR(Game.Speed, 1.2f, 1e-6) << "the second tap of the new run boosts";
  EXPECT_EQ(Game.BoostState, 2);
  const int next = RunFrames(1);
  EXPECT_EQ(lib->FindText("12", next).size(), 1u) << "speed read-out\n" << lib->Dump(next);
}

}  // namespace
