// The instruction picture before a run from the menu.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class InstructionTest : public GameTest {
 protected:
  // Puts the game straight into the instruction scene with MenuTimer already set, so a single
  // InstructionStep shows the picture at that point of its countdown.
  void Enter(int menuTimer) {
    Game.Scene = SceneInstructions;
    Game.MenuTimer = menuTimer;
  }
};

TEST_F(InstructionTest, StripsSlideInStayAndSlideOut) {
  struct Case {
    int menuTimer;  // before the step
    bool whole;
    int outerX, middleX;
  };
  // The picture is cut into three strips: rows 0 to 32, 32 to 212 and 212 to 244. Above 521 they
  // slide in, the outer strips from the left and the middle from the right; 600 gives -316 and
  // 316, and 522 gives -4 and 4. From 521 down to 42 the picture is drawn whole. From 41 down the
  // strips slide out the other way, reaching 320 and -320 when the timer reads 1.
  const Case cases[] = {{600, false, -316, 316}, {522, false, -4, 4},  {521, true, 0, 0},
                        {42, true, 0, 0},        {41, false, 0, 0},    {21, false, 160, -160},
                        {1, false, 320, -320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuTimer);
    ResetDouble();
    Enter(c.menuTimer);
    InstructionStep();
    int image = Game.InstructionImage;
    std::vector<std::string> expected = {Signature("SetBlendMode", {0, 0}),
                                         Signature("SetBrightness", {255, 255, 255})};
    if (c.whole) {
      expected.push_back(Signature("DrawImage", {0, 0, image, 0}));
    } else {
      expected.push_back(Signature("DrawImageRect", {c.outerX, 0, 0, 0, 320, 32, image, 0, 0}));
      expected.push_back(Signature("DrawImageRect", {c.middleX, 32, 0, 32, 320, 180, image, 0, 0}));
      expected.push_back(
          Signature("DrawImageRect", {c.outerX, 212, 0, 212, 320, 32, image, 0, 0}));
    }
    EXPECT_EQ(Signatures(lib->InFrame(-1)), expected);
    EXPECT_EQ(Game.MenuTimer, c.menuTimer - 1);
    EXPECT_EQ(Game.Scene, c.menuTimer == 1 ? SceneRun : SceneInstructions);
  }
}

TEST_F(InstructionTest, AnyDecideBitSkipsToTheSlideOut) {
  struct Case {
    int pad;
    bool skips;
  };
  const Case cases[] = {{PadButton(0), true},           {PadButton(0) | PadButton(1), true},
                        {PadButton(0) | PadLeft, true}, {PadButton(9), true},
                        {PadButton(5), true},           {PadLeft, false},
                        {PadButton(6), false},          {PadButton(8), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    Enter(300);
    Game.Pad = c.pad;
    InstructionStep();
    // A decide bit leaves MenuTimer at 40, inside the slide-out; any other pad just counts it down
    // by one. The 560 case shows that a press during the slide-in is ignored.
    EXPECT_EQ(Game.MenuTimer, c.skips ? 40 : 299);
  }
  Enter(560);  // still sliding in: no skip
  Game.Pad = PadButton(0);
  InstructionStep();
  EXPECT_EQ(Game.MenuTimer, 559);
}

TEST_F(InstructionTest, TheRunStartsAfter600FramesOrFortyAfterASkip) {
  struct Case {
    int skipFrame;  // -1: none
    int runFrame;   // first frame in the run scene
  };
  // Without a press, the 600-frame timer runs out after 600 frames. A press at pad index 200, the
  // 201st frame, drops the timer to 40, and 40 more frames give 241.
  for (Case c : {Case{-1, 600}, Case{200, 241}}) {
    SCOPED_TRACE(c.skipFrame);
    lib = &ResetDouble();
    Enter(600);
    std::vector<int> pads(700, 0);
    if (c.skipFrame >= 0) pads[c.skipFrame] = PadButton(0);
    lib->ScriptPads(pads);
    int frames = 0;
    while (Game.Scene == SceneInstructions && frames < 700) {
      RunFrame();
      ++frames;
    }
    EXPECT_EQ(frames, c.runFrame);
  }
}

TEST_F(InstructionTest, TheEndOfThePictureOnlyStartsTheRun) {
  Enter(1);
  Game.Score = 480;  // a final score left by the results
  Game.SegmentCount = 11;
  Game.CarX = 8.0f;
  // The copy lets the checks show that the last step changes only the scene and the timer, leaving
  // the score, the road and the car as they were.
  const GameState before = Game;
  InstructionStep();
  EXPECT_EQ(Game.Scene, SceneRun);
  EXPECT_EQ(Game.MenuTimer, 0);
  EXPECT_EQ(Game.Score, before.Score) << "the run's first stage step scores it anew";
  EXPECT_EQ(Game.SegmentCount, 11) << "the road drawn at the title stays";
  EXPECT_EQ(Game.CarX, before.CarX);
}

}  // namespace
