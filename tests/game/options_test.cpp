/*
 * Drives the options screen and the full-screen keys one frame at a time against the library
 * double, then reads back the recorded calls and the settings file. OptionsTest rebuilds a fresh
 * game state with fixed sound, font and sprite handles, so the expected call arguments can name
 * them as plain numbers. Each display switch is checked by the order of its calls, its reload of
 * eleven pictures and four fonts, and the four bytes it stores. The settings-file tests call the
 * load and save routines directly against missing, short, long and blocked files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display_keys.h"
#include "gamelib/gamelib.h"
#include "ranking.h"
#include "scenes.h"
#include "screen_fixture.h"
#include "settings.h"
#include "sjis_literal.h"

namespace {

class OptionsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Fresh(1);
  }
  // Resets the double and the game state, then pins the handles that later expectations check by
  // value. For example, 203 appears in PlaySoundHandle(203, 1, 1), and 301 and 302 are the fonts
  // of the item texts and the help line.
  void Fresh(int setting) {
    lib = &ResetDouble();
    ResetGameState();
    Game.Scene = SceneOptions;
    Game.DisplaySetting = setting;
    Game.StepSound = 202;
    Game.DecideSound = 203;
    Game.Font20 = 301;
    Game.Font10 = 302;
    Game.SpriteSheet = 103;
  }
  // Moves the cursor to `item` and presses Z there, each after a frame without input.
  void Choose(int item) {
    Game.Cursor = item;
    // The empty frame first makes the Z press fresh; a press made while a key is still held
    // chooses nothing, as AHeldKeyChoosesNothing shows.
    Frame(OptionsStep);
    Frame(OptionsStep, PadButton(0));
  }
};

TEST_F(OptionsTest, DisplaySwitchingCallsInOrder) {
  struct Case {
    int from;
    int item;
    Sequence calls;
  };
  // Only these calls go into the compared sequence, so the drawing calls made in the same frame do
  // not disturb the order check.
  const std::set<std::string> names = {"PlaySoundHandle", "SetWindowScale", "ChangeWindowMode",
                                       "SetTransparentColor", "SetDrawTarget", "LoadSound"};
  // SetTransparentColor opens the reloading of the pictures and fonts.
  const Case cases[] = {
      {1, 0,
       {"PlaySoundHandle(203, 1, 1)", "ChangeWindowMode(0)", "SetTransparentColor(0, 255, 0)",
        "SetDrawTarget(-2)"}},
      {0, 1,
       {"PlaySoundHandle(203, 1, 1)", "SetWindowScale(1)", "ChangeWindowMode(1)",
        "SetTransparentColor(0, 255, 0)", "SetDrawTarget(-2)"}},
      {1, 2,
       {"PlaySoundHandle(203, 1, 1)", "SetWindowScale(2)", "ChangeWindowMode(1)",
        "SetTransparentColor(0, 255, 0)", "SetDrawTarget(-2)"}},
      {5, 1,
       {"PlaySoundHandle(203, 1, 1)", "SetWindowScale(1)", "ChangeWindowMode(1)",
        "SetTransparentColor(0, 255, 0)", "SetDrawTarget(-2)"}},
  };
  // Switching to full screen calls no SetWindowScale, while a window switch sets the scale to its
  // item number before ChangeWindowMode(1). A starting setting of 5 switches to window 1 just like
  // a valid one. Each case removes the file first, so the read-back shows only the bytes this
  // switch wrote.
  for (const Case& c : cases) {
    Fresh(c.from);
    std::filesystem::remove(SettingsFileName);
    Choose(c.item);
    const Sequence seen = CallSequence(*lib, lib->frame, names);
    EXPECT_EQ(seen, c.calls) << "from " << c.from << " to " << c.item << ":\n" << Join(seen);
    EXPECT_EQ(Game.DisplaySetting, c.item);
    EXPECT_EQ(lib->Count("LoadImageFile", lib->frame), 11) << "pictures reloaded";
    EXPECT_EQ(lib->Count("CreateFontToHandle", lib->frame), 4) << "fonts reloaded";
    // The setting is stored low byte first in four bytes, so item 2 is written as 2, 0, 0, 0.
    const std::vector<uint8_t> bytes = {static_cast<uint8_t>(c.item), 0, 0, 0};
    EXPECT_EQ(ReadBytes(SettingsFileName), bytes);
  }
}

TEST_F(OptionsTest, ChoosingTheSettingInForceDoesNothing) {
  for (int setting = 0; setting < 3; ++setting) {
    Fresh(setting);
    // Filler bytes that match no setting prove, by surviving, that choosing the setting already in
    // force writes nothing, plays nothing and reloads nothing.
    WriteBytes(SettingsFileName, {9, 9, 9, 9});
    Choose(setting);
    const Sequence seen = CallSequence(*lib, lib->frame,
                                       {"PlaySoundHandle", "SetWindowScale", "ChangeWindowMode",
                                        "LoadImageFile", "SetDrawTarget"});
    EXPECT_TRUE(seen.empty()) << "setting " << setting << ":\n" << Join(seen);
    EXPECT_EQ(Game.DisplaySetting, setting);
    EXPECT_EQ(ReadBytes(SettingsFileName), (std::vector<uint8_t>{9, 9, 9, 9}));
  }
}

TEST_F(OptionsTest, ScoreResetRewritesTheDefaults) {
  // The first row is spoiled so that the reset has something to undo.
  Game.RankScore[0] = -5;
  Game.RankName[0][0] = 'Q';
  // Choosing the reset twice shows it is not a one-off: each choice plays the decide sound once
  // and writes the default file again.
  for (int time = 0; time < 2; ++time) {
    Choose(3);
    EXPECT_EQ(lib->FindWith("PlaySoundHandle", {203}, lib->frame).size(), 1u);
    EXPECT_EQ(Game.RankScore[0], 200);
    EXPECT_EQ(ReadBytes(ScoreFileName), DefaultScoreFile());
  }
}

TEST_F(OptionsTest, ExitReturnsToTheTitle) {
  // A non-zero timer shows that leaving the options clears MenuTimer along with the cursor.
  Game.MenuTimer = 77;
  Choose(4);
  EXPECT_EQ(Game.Scene, SceneTitle);
  EXPECT_EQ(Game.Cursor, 0);
  EXPECT_EQ(Game.MenuTimer, 0);
  EXPECT_EQ(lib->FindWith("PlaySoundHandle", {203}, lib->frame).size(), 1u);
}

TEST_F(OptionsTest, AHeldKeyChoosesNothing) {
  Game.Cursor = 4;
  // The pad already holds Z before the first frame, so no press in the ten frames is fresh;
  // neither the exit nor any sound happens.
  Game.Pad = PadButton(0);
  Frames(OptionsStep, 10, PadButton(0));
  EXPECT_EQ(Game.Scene, SceneOptions);
  EXPECT_EQ(lib->Count("PlaySoundHandle"), 0);
}

TEST_F(OptionsTest, TheScreenByCursorAndSetting) {
  struct Case {
    int setting;
    int cursor;  // as left by last frame's move
    int cursorY;
    std::string help;
    const char* grey;  // "" when no item is the setting in force
  };
  const Case cases[] = {
      {0, 0, 56, "フルスクリーンモードに切り替えます"_sjis, "FULL SCREEN"},
      {1, 1, 76, "320x240のウィンドウモードに切り替えます"_sjis, "WINDOW 320x240"},
      {2, 2, 96, "640x480のウィンドウモードに切り替えます"_sjis, "WINDOW 640x480"},
      {1, 3, 136, "スコアランキングを初期値に戻します"_sjis, "WINDOW 320x240"},
      {1, 5, 56, "フルスクリーンモードに切り替えます"_sjis, "WINDOW 320x240"},
      {5, -1, 176, "タイトル画面へ戻ります"_sjis, ""},
  };
  // The cursor's y is the item's y plus 4, so rows are 20 pixels apart from 56, with SCORE RESET
  // at 136 and EXIT at 176; the help line follows the cursor. Of the out-of-range cursors, 5 shows
  // the first item's mark and help and -1 shows EXIT's, while setting 5 greys no item.
  for (const Case& c : cases) {
    Fresh(c.setting);
    Game.Cursor = c.cursor;
    Frame(OptionsStep);
    const int frame = lib->frame;
    const std::string what = "setting " + std::to_string(c.setting) + " cursor " + std::to_string(c.cursor);
    auto cursor = lib->Find("DrawImageRect", frame);
    ASSERT_EQ(cursor.size(), 1u) << what;
    // The cursor mark is the only rectangle drawn in the frame, always at x 10.
    EXPECT_EQ(cursor[0]->Int(0), 10);
    EXPECT_EQ(cursor[0]->Int(1), c.cursorY) << what;
    auto help = lib->FindWith("DrawTextWithFont", {32, 200}, frame);
    ASSERT_EQ(help.size(), 1u) << what;
    EXPECT_EQ(help[0]->Text(2), c.help) << what;
    EXPECT_EQ(help[0]->Int(4), 302);
    // Every item once in white, the setting in force once more in grey on top.
    struct Item {
      int x, y;
      const char* label;
    };
    const Item items[] = {{16, 32, "OPTION MODE"},   {32, 52, "FULL SCREEN"},
                          {32, 72, "WINDOW 320x240"}, {32, 92, "WINDOW 640x480"},
                          {32, 132, "SCORE RESET"},   {32, 172, "EXIT"}};
    for (const Item& item : items) {
      auto drawn = lib->FindText(item.label, frame);
      const bool grey = std::string(item.label) == c.grey;
      ASSERT_EQ(drawn.size(), 1u) << what << " " << item.label << "\n" << lib->Dump(frame);
      EXPECT_EQ(drawn[0]->Int(0), item.x);
      EXPECT_EQ(drawn[0]->Int(1), item.y);
      EXPECT_EQ(drawn[0]->Int(3), grey ? Rgb(50, 50, 50) : Rgb(255, 255, 255)) << what << " " << item.label;
      EXPECT_EQ(drawn[0]->Int(4), 301);
    }
    // This check applies only when some item is the setting in force: the frame's last
    // DrawTextWithFont must carry that item's label.
    if (*c.grey != '\0') {
      const Sequence order = CallSequence(*lib, frame, {"DrawTextWithFont"});
      EXPECT_NE(order.back().find(c.grey), std::string::npos) << "grey item drawn last\n" << Join(order);
    }
  }
}

// F11 and Alt+Enter switch as the option items do (without their sound),
// once per press, between full screen and the window last used.
TEST_F(OptionsTest, FullScreenKeysToggleWithTheWindowLastUsed) {
  Fresh(2);
  lib->PressKey(KeyF11, 1, 3);         // held: one switch
  lib->PressKey(KeyLeftAlt, 5, 6);
  lib->PressKey(KeyEnter, 5, 6);       // Alt+Enter
  lib->PressKey(KeyRightAlt, 8, 8);    // Alt alone, then Enter alone: nothing
  lib->PressKey(KeyEnter, 9, 9);
  lib->PressKey(KeyRightAlt, 11, 11);
  lib->PressKey(KeyPadEnter, 11, 11);  // the keypad's Enter too
  const Sequence full = {"ChangeWindowMode(0)", "SetTransparentColor(0, 255, 0)", "SetDrawTarget(-2)"};
  const Sequence window = {"SetWindowScale(2)", "ChangeWindowMode(1)", "SetTransparentColor(0, 255, 0)",
                           "SetDrawTarget(-2)"};
  struct Step {
    int setting;      // after the frame
    Sequence calls;   // the switch's calls in that frame
  };
  // One step per frame. F11 held over frames 1 to 3 switches only at frame 1. Alt+Enter at frame 5
  // returns to the 640x480 window, setting 2. The lone Alt at 8 and the lone Enter at 9 do
  // nothing, and Alt with the keypad Enter at 11 goes full again. Because PlaySoundHandle is among
  // the names, every expected sequence also shows that the keys play no sound.
  const Step steps[] = {{2, {}}, {0, full}, {0, {}}, {0, {}}, {0, {}}, {2, window}, {2, {}},
                        {2, {}}, {2, {}},   {2, {}}, {2, {}}, {0, full}};
  const std::set<std::string> names = {"PlaySoundHandle", "SetWindowScale", "ChangeWindowMode",
                                       "SetTransparentColor", "SetDrawTarget"};
  for (int frame = 0; frame < static_cast<int>(std::size(steps)); ++frame) {
    // Each pass advances the double by one frame before the step, so the presses scripted for that
    // frame are what FullScreenKeyStep sees.
    lib->NextFrame();
    FullScreenKeyStep();
    const Sequence seen = CallSequence(*lib, lib->frame, names);
    EXPECT_EQ(seen, steps[frame].calls) << "frame " << frame << ":\n" << Join(seen);
    EXPECT_EQ(Game.DisplaySetting, steps[frame].setting) << "frame " << frame;
    if (!seen.empty()) {
      EXPECT_EQ(lib->Count("LoadImageFile", lib->frame), 11) << "pictures reloaded";
      EXPECT_EQ(lib->Count("CreateFontToHandle", lib->frame), 4) << "fonts reloaded";
      const uint8_t stored = static_cast<uint8_t>(steps[frame].setting);
      EXPECT_EQ(ReadBytes(SettingsFileName), (std::vector<uint8_t>{stored, 0, 0, 0})) << "frame " << frame;
    }
  }
}

// Started in full screen, or from a setting that is no window, the key
// returns to the small window.
TEST_F(OptionsTest, FullScreenKeyFromFullScreenOpensTheSmallWindow) {
  // Setting 0 has no window last used, so the first F11 opens window 1 and the second returns to
  // full screen. From 5 the first press goes full and the second opens window 1.
  for (int start : {0, 5}) {
    Fresh(start);
    lib->PressKey(KeyF11, 0, 0);
    lib->PressKey(KeyF11, 2, 2);
    lib->NextFrame();
    FullScreenKeyStep();
    EXPECT_EQ(Game.DisplaySetting, start == 0 ? 1 : 0) << "from " << start;
    lib->NextFrame();
    FullScreenKeyStep();
    lib->NextFrame();
    FullScreenKeyStep();
    EXPECT_EQ(Game.DisplaySetting, start == 0 ? 0 : 1) << "from " << start;
  }
}

// --- config.ini --------------------------------------------------------------

class SettingsFileTest : public ScreenTest {};

TEST_F(SettingsFileTest, LoadingKeepsWhatAShortFileLacks) {
  struct Case {
    const char* what;
    bool present;
    std::vector<uint8_t> file;
    int before;
    int after;
  };
  const Case cases[] = {
      {"missing", false, {}, 0, 1},
      {"full screen", true, {0, 0, 0, 0}, 1, 0},
      {"large window", true, {2, 0, 0, 0}, 0, 2},
      {"out of range", true, {5, 0, 0, 0}, 0, 5},
      {"negative", true, {0xFF, 0xFF, 0xFF, 0xFF}, 0, -1},
      {"longer", true, {2, 0, 0, 0, 7, 7}, 0, 2},
      {"one byte", true, {2}, 0x0100, 0x0102},
      {"empty", true, {}, 2, 2},
  };
  // The file is read over the current value. A missing file sets 1, and an empty one leaves the
  // value as it was. Four bytes replace the whole int and extra bytes are ignored. A single byte
  // overwrites only the low byte, so 0x0100 with byte 2 becomes 0x0102. Out-of-range values such
  // as 5 and -1 are kept as read.
  for (const Case& c : cases) {
    std::filesystem::remove(SettingsFileName);
    if (c.present) WriteBytes(SettingsFileName, c.file);
    Game.DisplaySetting = c.before;
    LoadDisplaySetting();
    EXPECT_EQ(Game.DisplaySetting, c.after) << c.what;
  }
}

TEST_F(SettingsFileTest, AFolderInTheFilesPlaceIsNoCrash) {
  // A directory under the file's name makes the load leave the setting at 2 and the save return
  // false, and the directory survives both.
  std::filesystem::create_directory(SettingsFileName);
  Game.DisplaySetting = 2;
  LoadDisplaySetting();
  EXPECT_EQ(Game.DisplaySetting, 2);
  EXPECT_FALSE(SaveDisplaySetting());
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFileName));
}

TEST_F(SettingsFileTest, SavingWritesFourBytesAndAFailedWriteKeepsTheOldFile) {
  Game.DisplaySetting = 2;
  ASSERT_TRUE(SaveDisplaySetting());
  EXPECT_EQ(ReadBytes(SettingsFileName), (std::vector<uint8_t>{2, 0, 0, 0}));

  // Blocking the temporary name with a directory makes the save fail without touching the real
  // file, so the earlier bytes 2, 0, 0, 0 remain.
  std::filesystem::create_directory(std::string(SettingsFileName) + ".tmp");
  Game.DisplaySetting = 0;
  EXPECT_FALSE(SaveDisplaySetting());
  EXPECT_EQ(ReadBytes(SettingsFileName), (std::vector<uint8_t>{2, 0, 0, 0}));
}

}  // namespace
