/*
 * Drives the title and menu scenes one frame at a time through TitleStep and MenuStep against the
 * recording library double, and checks the draw and sound calls of each frame together with the
 * scene state they leave behind. Fresh gives every image, sound and font a recognisable handle, so
 * expected call strings name them directly: 101 is the title picture, 102 the logo, 103 the sprite
 * sheet, 201 the music, 202 and 203 the step and decide sounds. CallSequence keeps only the named
 * calls of one frame. Tables call Fresh per row, so one row's calls and state never reach the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "scenes.h"
#include "screen_fixture.h"

namespace {

class TitleTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Both the base set-up and Fresh must run, the latter after the base so its handles are not
    // wiped.
    Fresh();
  }
  // A fresh double and state with recognisable handles, for each case of a table.
  void Fresh() {
    lib = &ResetDouble();
    ResetGameState();
    Game.TitleImage = 101;
    Game.LogoImage = 102;
    Game.SpriteSheet = 103;
    Game.TitleMusic = 201;
    Game.StepSound = 202;
    Game.DecideSound = 203;
    Game.Font20 = 301;
  }
};

TEST_F(TitleTest, TheTitleFadesInAndTheLogoSlidesDown) {
  struct Case {
    int m;
    Sequence calls;
  };
  const std::set<std::string> names = {"SetBrightness", "SetBlendMode", "DrawImage",
                                       "PlaySoundHandle"};
  // m is MenuTimer before the frame. Brightness follows m and stops at 255; the music starts only
  // at m = 0. From 257 the logo is drawn with alpha m - 255 and at y m - 255 stopping at 150: for
  // m = 420, alpha 165 and y 150. At 510 the logo draws without setting a blend first.
  const Case cases[] = {
      {0, {"PlaySoundHandle(201, 3, 1)", "SetBrightness(0, 0, 0)", "DrawImage(0, 0, 101, 0)"}},
      {100, {"SetBrightness(100, 100, 100)", "DrawImage(0, 0, 101, 0)"}},
      {256, {"SetBrightness(255, 255, 255)", "DrawImage(0, 0, 101, 0)"}},
      {257,
       {"SetBrightness(255, 255, 255)", "DrawImage(0, 0, 101, 0)", "SetBlendMode(1, 2)",
        "DrawImage(0, 2, 102, 1)", "SetBlendMode(0, 0)"}},
      {300,
       {"SetBrightness(255, 255, 255)", "DrawImage(0, 0, 101, 0)", "SetBlendMode(1, 45)",
        "DrawImage(0, 45, 102, 1)", "SetBlendMode(0, 0)"}},
      {420,
       {"SetBrightness(255, 255, 255)", "DrawImage(0, 0, 101, 0)", "SetBlendMode(1, 165)",
        "DrawImage(0, 150, 102, 1)", "SetBlendMode(0, 0)"}},
      {510,
       {"SetBrightness(255, 255, 255)", "DrawImage(0, 0, 101, 0)", "DrawImage(0, 150, 102, 1)",
        "SetBlendMode(0, 0)"}},
  };
  for (const Case& c : cases) {
    Game.MenuTimer = c.m;
    Frame(TitleStep);
    const Sequence seen = CallSequence(*lib, lib->frame, names);
    EXPECT_EQ(seen, c.calls) << "M " << c.m << " gave\n" << Join(seen);
    // Every title frame advances MenuTimer by one.
    EXPECT_EQ(Game.MenuTimer, c.m + 1);
  }
}

TEST_F(TitleTest, AnIdleTitleFadesToTheRanking) {
  // After 720 idle frames MenuTimer has wrapped to 0 and FadeTimer has started; the music was
  // started once.
  Frames(TitleStep, 720);
  EXPECT_EQ(Game.Scene, SceneTitle);
  EXPECT_EQ(Game.MenuTimer, 0);
  EXPECT_EQ(Game.FadeTimer, 1);
  EXPECT_EQ(lib->FindWith("PlaySoundHandle", {201}).size(), 1u);

  Frame(TitleStep);
  const Sequence first = CallSequence(*lib, lib->frame, {"SetSoundVolume", "SetBlendMode", "DrawImage"});
  // In the first fade frame the volume is 255 - 3 = 252 and the title's alpha 247; the logo fades
  // separately.
  const Sequence expected = {"SetSoundVolume(252, 201)", "SetBlendMode(1, 247)",
                             "DrawImage(0, 0, 101, 0)", "SetBlendMode(1, 240)",
                             "DrawImage(0, 150, 102, 1)", "SetBlendMode(0, 0)"};
  EXPECT_EQ(first, expected) << Join(first);

  Frames(TitleStep, 47);
  EXPECT_EQ(Game.Scene, SceneTitle);
  EXPECT_TRUE(lib->Find("StopSoundHandle").empty());
  Frame(TitleStep);
  const Sequence last = CallSequence(*lib, lib->frame,
                                     {"SetSoundVolume", "SetBlendMode", "DrawImage", "StopSoundHandle"});
  // Over 49 fade frames both the volume and the title's alpha fall by three a frame (252 to 108,
  // 247 to 103), and the logo is gone by then; the last fade frame stops the music and switches to
  // the ranking.
  const Sequence lastExpected = {"SetSoundVolume(108, 201)", "SetBlendMode(1, 103)",
                                 "DrawImage(0, 0, 101, 0)", "SetBlendMode(0, 0)",
                                 "StopSoundHandle(201)"};
  EXPECT_EQ(last, lastExpected) << Join(last);
  EXPECT_EQ(Game.Scene, SceneRanking);
  EXPECT_EQ(Game.FadeTimer, 0);
  // The music is not started again during the fade or on the switch.
  EXPECT_EQ(lib->FindWith("PlaySoundHandle", {201}).size(), 1u) << "music restarted";
}

TEST_F(TitleTest, ADecidePressPreparesANewGame) {
  struct Case {
    int previousPad;
    int pad;
    bool decides;
  };
  // A decide counts only when it is a new press of exactly one decide button (0, 9 or 5 here) with
  // no direction; button 6 is no decide key.
  const Case cases[] = {
      {0, PadButton(0), true},   {0, PadButton(9), true},   {0, PadButton(5), true},
      {PadButton(0), PadButton(0), false},      // held from before
      {0, PadButton(0) | PadButton(1), false},  // two decide keys
      {0, PadButton(0) | PadDown, false},       // with a direction
      {0, PadButton(6), false},
  };
  for (const Case& c : cases) {
    Fresh();
    // Non-default values, so that the new game's reset is visible.
    Game.BrakeUsed = 1;
    Game.BrakeGauge = -40;
    Game.Cursor = 2;
    Game.Pad = c.previousPad;
    Frame(TitleStep, c.pad);
    const std::string what = "pad " + std::to_string(c.pad) + " after " + std::to_string(c.previousPad);
    if (!c.decides) {
      EXPECT_EQ(Game.Scene, SceneTitle) << what;
      continue;
    }
    EXPECT_EQ(Game.Scene, SceneMenu) << what;
    EXPECT_EQ(Game.MenuTimer, 1) << what;
    EXPECT_EQ(Game.BrakeUsed, 0);
    EXPECT_EQ(Game.BrakeGauge, 128);
    EXPECT_EQ(Game.Cursor, 0);
    // The segment count and layer offsets are random, so only their ranges are checked.
    EXPECT_GE(Game.SegmentCount, 8);
    EXPECT_LE(Game.SegmentCount, 19);
    for (int layer : {Game.Layer1X, Game.Layer2X, Game.Layer3X}) {
      EXPECT_LE(layer, 0);
      EXPECT_GT(layer, -320);
    }
    // Only the title music: the press itself makes no sound.
    EXPECT_EQ(lib->Count("PlaySoundHandle", lib->frame), 1) << lib->Dump(lib->frame);
  }
}

TEST_F(TitleTest, TheMenuDrawsItsItemsAndCursor) {
  Game.Scene = SceneMenu;
  // A cursor past the last item wraps to 0 within this frame, and the cursor sprite is drawn
  // beside item 0 (y 36, next to START at 32); items stand 20 pixels apart.
  Game.Cursor = 3;  // moved past the last item last frame
  Frame(MenuStep);
  const Sequence seen = CallSequence(*lib, lib->frame,
                                     {"SetBlendMode", "SetBrightness", "DrawImage", "DrawTextWithFont",
                                      "DrawImageRect"});
  const Sequence expected = {
      "SetBlendMode(0, 0)",
      "SetBrightness(255, 255, 255)",
      "DrawImage(0, 0, 101, 0)",
      "DrawImage(0, 150, 102, 1)",
      "DrawTextWithFont(32, 32, \"START\", 16777215, 301, 0, 0)",
      "DrawTextWithFont(32, 52, \"OPTION\", 16777215, 301, 0, 0)",
      "DrawTextWithFont(32, 72, \"EXIT\", 16777215, 301, 0, 0)",
      "DrawImageRect(10, 36, 192, 288, 16, 16, 103, 1, 0)",
  };
  EXPECT_EQ(seen, expected) << Join(seen);
  EXPECT_EQ(Game.Cursor, 0);
}

TEST_F(TitleTest, MenuChoices) {
  struct Case {
    int cursor;
    int pad;
    int cursorAfter;
    Sequence sounds;
    int fadeTimer;
    int menuTimer;
    int libEnds;
  };
  // On START the decide sound plays, a fade starts and MenuTimer becomes 600; OPTION starts the
  // fade and leaves MenuTimer alone; EXIT starts no fade and shuts the library down at once. Up
  // and down move the cursor by one and play the step sound, without wrapping in this frame (0 to
  // -1, 2 to 3).
  const Case cases[] = {
      {0, PadButton(0), 0, {"PlaySoundHandle(203, 1, 1)"}, 1, 600, 0},
      {1, PadButton(9), 1, {"PlaySoundHandle(203, 1, 1)"}, 1, 5, 0},
      {2, PadButton(2), 2, {"PlaySoundHandle(203, 1, 1)"}, 0, 5, 1},
      {0, PadUp, -1, {"PlaySoundHandle(202, 1, 1)"}, 0, 5, 0},
      {2, PadDown, 3, {"PlaySoundHandle(202, 1, 1)"}, 0, 5, 0},
      // Up with a decide key moves the cursor and does not decide.
      {1, PadButton(0) | PadUp, 0, {"PlaySoundHandle(202, 1, 1)"}, 0, 5, 0},
      {0, PadButton(0) | PadButton(1), 0, {}, 0, 5, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    Game.Scene = SceneMenu;
    Game.Cursor = c.cursor;
    Game.MenuTimer = 5;
    Frame(MenuStep, c.pad);
    const std::string what = "cursor " + std::to_string(c.cursor) + " pad " + std::to_string(c.pad);
    EXPECT_EQ(Game.Cursor, c.cursorAfter) << what;
    const Sequence sounds = CallSequence(*lib, lib->frame, {"PlaySoundHandle"});
    EXPECT_EQ(sounds, c.sounds) << what << "\n" << Join(sounds);
    EXPECT_EQ(Game.FadeTimer, c.fadeTimer) << what;
    EXPECT_EQ(Game.MenuTimer, c.menuTimer) << what;
    EXPECT_EQ(lib->libEndCalls, c.libEnds) << what;
  }
}

TEST_F(TitleTest, TheMenuFadeLeadsToTheChosenScreen) {
  struct Case {
    int cursor;
    int scene;
    int cursorAfter;
  };
  for (Case c : {Case{0, SceneInstructions, 0}, Case{1, SceneOptions, 0}}) {
    Fresh();
    Game.Scene = SceneMenu;
    Game.Cursor = c.cursor;
    // The press starts the fade; the next 48 frames stay in the menu, and the 50th frame switches
    // scene.
    Frame(MenuStep, PadButton(0));
    Frames(MenuStep, 48);
    EXPECT_EQ(Game.Scene, SceneMenu);
    Frame(MenuStep);
    EXPECT_EQ(Game.Scene, c.scene) << "cursor " << c.cursor;
    EXPECT_EQ(Game.Cursor, c.cursorAfter);
    // The music is stopped exactly once, on the switch.
    EXPECT_EQ(lib->FindWith("StopSoundHandle", {201}).size(), 1u);
    if (c.scene == SceneInstructions) {
      EXPECT_EQ(Game.MenuTimer, 600);
    }
  }
}

}  // namespace
