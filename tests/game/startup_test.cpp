// The entry: options, start-up order, config.ini, the frame loop's shape and
// the ways the program ends.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "double/gamelib_double.h"
#include "entry.h"
#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "state.h"
#include "temp_dir.h"

namespace {

// Each test runs in a directory of its own, so config.ini files of parallel
// tests never meet.
class EntryTest : public ::testing::Test {
 protected:
  // The double is reset and its address kept in lib, and the game state is cleared, so neither the
  // calls nor the globals of an earlier test leak into the expected call lists.
  void SetUp() override {
    lib = &ResetDouble();
    ResetGameState();
  }

  // Binary mode writes the bytes exactly as given, so NUL and 0xFF bytes reach config.ini
  // unchanged and the file's length equals bytes.size(); an empty string leaves a file of zero
  // bytes.
  void WriteConfig(const std::string& bytes) {
    std::FILE* f = std::fopen("config.ini", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Start-up calls (frame -1) as text, without the colour helpers.
  std::vector<std::string> StartupCalls() const {
    // Frame -1 holds every call made before the loop's first frame. Describe gives the "[frame]
    // Name(args)" form the expectations are written in.
    std::vector<std::string> out;
    for (const Call* c : lib->InFrame(-1)) out.push_back(c->Describe());
    return out;
  }

  // Points into the double returned by ResetDouble; the fixture only borrows it.
  GameDouble* lib = nullptr;

 private:
  // Built with the fixture and so before SetUp, so config.ini and every other file GameMain
  // touches land in this test's own directory.
  testsupport::TempWorkingDir dir_{"zumbat-entry"};
};

TEST_F(EntryTest, StartsTheLibraryAndLoadsEverythingInOrder) {
  // The loop test after frame 0 sees the key held, so exactly one frame runs and the program ends
  // normally.
  lib->PressKey(1, 0);  // Escape after the first frame
  ASSERT_EQ(GameMain(), 0);

  // Library options come before LibInit, archive and transparent-colour settings after it, then
  // images, fonts and sounds; the whole vector is compared element by element, so order matters.
  std::vector<std::string> expected = {
      "[-1] SetAppLogEnabled(0)",
      "[-1] SetMainWindowTitle(\"Zumbat\")",
      "[-1] SetWindowIconId(101)",
      "[-1] SetVSyncWait(0)",
      "[-1] SetScreenMode(320, 240, 16, 60)",
      "[-1] ChangeWindowMode(1)",
      "[-1] LibInit()",
      "[-1] SetArchiveEnabled(1)",
      "[-1] SetArchiveExtension(\"data\")",
      "[-1] SetTransparentColor(0, 255, 0)",
  };
  // The eleven images are expected in exactly this loading order.
  const char* images[] = {"titlebg", "rogo",   "car",    "setume", "back_1", "back_2",
                          "back_3",  "stage", "memeta", "shadow", "kemuri"};
  for (const char* name : images) {
    expected.push_back(std::string("[-1] LoadImageFile(\"zumbat\\graphic\\") + name + ".png\")");
  }
  // The double hands out the handles, so the DeriveImage source is looked up rather than fixed;
  // at() throws and fails the test if memeta.png was never loaded.
  int meter = lib->handleOfPath.at("zumbat\\graphic\\memeta.png");
  expected.push_back("[-1] DeriveImage(80, 31, 7, 41, " + std::to_string(meter) + ")");
  // Four fonts of sizes 20, 10, 8 and 40, in creation order; the face name is compared in the form
  // the _sjis literal gives.
  for (int size : {20, 10, 8, 40}) {
    expected.push_back(std::string("[-1] CreateFontToHandle(\"ＭＳゴシック\", "_sjis) +
                       std::to_string(size) + ", 0, 0, -1, -1, 0, -1, -1)");
  }
  // asioto appears twice on purpose; the second load must yield its own handle, as checked further
  // down.
  const char* sounds[] = {"bgm",      "asioto",   "rakka",    "brake",  "bom35", "mecha11_b",
                          "A1_17270", "A4_07104", "A4_07107", "asioto", "dada"};
  for (const char* name : sounds) {
    expected.push_back(std::string("[-1] LoadSound(\"zumbat\\wav\\") + name + ".wav\", 3)");
  }
  // After loading, the draw target is set, and the loop's first test (ProcessMessage, then the
  // Escape check) still counts as frame -1.
  expected.push_back("[-1] SetDrawTarget(-2)");
  expected.push_back("[-1] ProcessMessage()");
  expected.push_back("[-1] IsKeyPressed(1)");
  EXPECT_EQ(StartupCalls(), expected) << lib->Dump(-1);

  // Start-up leaves the derived needle image separate from the meter sheet, scene 0 and the car at
  // (8, 108).
  EXPECT_GT(Game.NeedleImage, 0);
  EXPECT_NE(Game.NeedleImage, Game.MeterImage);
  EXPECT_NE(Game.SpareStepSound, Game.StepSound) << "asioto.wav is loaded twice";
  EXPECT_EQ(Game.Scene, 0);
  EXPECT_FLOAT_EQ(Game.CarX, 8.0f);
  EXPECT_FLOAT_EQ(Game.CarY, 108.0f);
}

TEST_F(EntryTest, EveryFrameReadsThePadClearsRunsPresentsAndPaces) {
  lib->PressKey(1, 0);
  ASSERT_EQ(GameMain(), 0);
  std::vector<std::string> names;
  for (const Call* c : lib->InFrame(0)) names.push_back(c->name);
  // The full-screen keys (Alt twice, F11) come before the clear; the title's
  // first frame runs between the time stamp and the present.
  std::vector<std::string> expected = {"GetPadState",   "IsKeyPressed",    "IsKeyPressed",
                                       "IsKeyPressed",  "ClearDrawTarget", "GetTickCountMs",
                                       "PlaySoundHandle", "SetBrightness", "DrawImage",
                                       "PresentScreen", "GetTickCountMs",  "ProcessMessage",
                                       "IsKeyPressed",  "LibEnd"};
  EXPECT_EQ(names, expected) << lib->Dump(0);
  // A single pad read asks for the keyboard and pad 1 together.
  EXPECT_EQ(lib->Find("GetPadState")[0]->Int(0), InputKeyboard | InputPad1);
}

// setting is what Game.DisplaySetting must hold afterwards; displayCalls lists the screen-mode
// calls in order, and is empty where a value keeps the library's defaults and no such call is
// made.
struct ConfigCase {
  const char* label;
  std::optional<std::string> file;  // nullopt: no config.ini
  int setting;
  std::vector<std::string> displayCalls;
};

// Deriving from EntryTest gives every table row its own directory and a reset double.
class ConfigTest : public EntryTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigTest, DisplaySettingChoosesTheLibraryOptions) {
  const ConfigCase& c = GetParam();
  // With nullopt nothing is written, and the fresh directory holds no config.ini.
  if (c.file) WriteConfig(*c.file);
  lib->PressKey(1, 0);
  ASSERT_EQ(GameMain(), 0);
  EXPECT_EQ(Game.DisplaySetting, c.setting);
  std::vector<std::string> seen;
  // FindAny keeps the matching calls in the order they were made.
  for (const Call* call : lib->FindAny({"SetScreenMode", "ChangeWindowMode", "SetWindowScale"})) {
    seen.push_back(call->Describe());
  }
  EXPECT_EQ(seen, c.displayCalls) << lib->Dump(-1);
}

const std::string fullMode = "[-1] SetScreenMode(320, 240, 16, 60)";
// The file is read as a little-endian 32-bit value: "\1\0\0\1" is 0x01000001, a single byte "\2"
// is 2, only the first four bytes of a longer file count, and an empty file leaves the reset value
// 0. Values outside 0 to 2 (5, -1, 0x01000001) make no display calls at all, while a missing file
// means 1, a window.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigTest,
    ::testing::Values(
        ConfigCase{"full_screen", std::string("\0\0\0\0", 4), 0,
                   {fullMode, "[-1] ChangeWindowMode(0)"}},
        ConfigCase{"window", std::string("\1\0\0\0", 4), 1, {fullMode, "[-1] ChangeWindowMode(1)"}},
        ConfigCase{"double_window", std::string("\2\0\0\0", 4), 2,
                   {fullMode, "[-1] ChangeWindowMode(1)", "[-1] SetWindowScale(2)"}},
        ConfigCase{"five_keeps_defaults", std::string("\5\0\0\0", 4), 5, {}},
        ConfigCase{"negative_keeps_defaults", std::string("\xff\xff\xff\xff", 4), -1, {}},
        ConfigCase{"missing_is_window", std::nullopt, 1, {fullMode, "[-1] ChangeWindowMode(1)"}},
        ConfigCase{"empty_reads_nothing", std::string(), 0,
                   {fullMode, "[-1] ChangeWindowMode(0)"}},
        ConfigCase{"one_byte", std::string("\2", 1), 2,
                   {fullMode, "[-1] ChangeWindowMode(1)", "[-1] SetWindowScale(2)"}},
        ConfigCase{"high_byte_counts", std::string("\1\0\0\1", 4), 0x01000001, {}},
        ConfigCase{"longer_file_reads_four", std::string("\1\0\0\0\2\0\0\0", 8), 1,
                   {fullMode, "[-1] ChangeWindowMode(1)"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The command line's display option wins for the run; config.ini keeps its byte.
TEST_F(EntryTest, ADisplaySettingForTheRunOverridesConfigWithoutWritingIt) {
  // config.ini asks for a window (1); GameMain(2) asks for a doubled window for this run only.
  WriteConfig(std::string("\1\0\0\0", 4));
  lib->PressKey(1, 0);
  ASSERT_EQ(GameMain(2), 0);
  EXPECT_EQ(Game.DisplaySetting, 2);
  std::vector<std::string> seen;
  for (const Call* call : lib->FindAny({"SetScreenMode", "ChangeWindowMode", "SetWindowScale"})) {
    seen.push_back(call->Describe());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{fullMode, "[-1] ChangeWindowMode(1)", "[-1] SetWindowScale(2)"}));
  // Reading up to eight bytes back checks both content and length: the file must still be exactly
  // the four bytes written.
  std::FILE* f = std::fopen("config.ini", "rb");
  ASSERT_NE(f, nullptr);
  char bytes[8] = {};
  const size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  EXPECT_EQ(std::string(bytes, got), std::string("\1\0\0\0", 4));
}

TEST_F(EntryTest, LibInitFailureReturnsAtOnce) {
  // With LibInit failing, GameMain must return its -1 straight away: LibInit is the last call, and
  // LibEnd is never called.
  lib->libInitResult = -1;
  EXPECT_EQ(GameMain(), -1);
  EXPECT_EQ(lib->calls.back().name, "LibInit") << lib->Dump();
  EXPECT_EQ(lib->libEndCalls, 0);
}

// A marker for "Escape never pressed"; INT_MIN cannot clash with -1, which already means "before
// the first frame".
constexpr int Never = INT_MIN;

struct EndCase {
  const char* label;
  int escapeFrom;  // Escape held from this frame on (-1: before the first)
  int closeFrom;   // ProcessMessage fails from this frame on (-1: never)
  // Counted as GetPadState calls, one per frame.
  int framesRun;
};

class EndTest : public EntryTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, TheLoopEndsAndShutsTheLibraryDownOnce) {
  const EndCase& c = GetParam();
  // With Never no key is scripted, so only the window closing can end the loop.
  if (c.escapeFrom != Never) lib->PressKey(1, c.escapeFrom);
  lib->closeWindowFromFrame = c.closeFrom;
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(lib->Count("GetPadState"), c.framesRun) << lib->Dump(lib->frame);
  EXPECT_EQ(lib->libEndCalls, 1);
  EXPECT_EQ(lib->calls.back().name, "LibEnd");
}

// Escape held from frame 3 lets frames 0 to 3 run, 4 in all, since the test after frame 3 ends the
// loop; a close in frame 5 likewise gives 6 frames, and Escape before the first frame gives none.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndTest,
    ::testing::Values(EndCase{"escape_before_the_first_frame", -1, -1, 0},
                      EndCase{"escape_held_from_frame_3", 3, -1, 4},
                      EndCase{"window_closed_in_frame_0", Never, 0, 1},
                      EndCase{"window_closed_in_frame_5", Never, 5, 6}),
    [](const auto& info) { return std::string(info.param.label); });

// EXIT in the menu shuts the library down inside a frame; the rest of that
// frame runs against the ended library, the next loop test sees the window
// gone, and the entry shuts down once more.
TEST_F(EntryTest, MenuExitEndsTheProgramAfterTheFrame) {
  // The zero entries release the button, since a decide needs a fresh press: frame 0 leaves the
  // title, frame 2 moves the cursor up from START round to EXIT, and frame 4 chooses it.
  lib->ScriptPads({PadButton(0), 0, PadUp, 0, PadButton(0)});  // title, menu up to EXIT, decide
  lib->PressKey(1, 10);  // a safety net: Escape should never be needed
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(lib->Count("GetPadState"), 5) << lib->Dump(lib->frame);
  // One LibEnd comes from EXIT inside frame 4 and one from the entry after the loop.
  EXPECT_EQ(lib->libEndCalls, 2);
  auto ends = lib->Find("LibEnd");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0]->frame, 4);
  // Frame 4 still presents once, after the library was shut down within it.
  EXPECT_EQ(lib->Count("PresentScreen", 4), 1) << "the frame is finished after EXIT";
}

struct PaceCase {
  // How far the double's millisecond clock moves on each read.
  unsigned tickStep;
  int sleeps;
};

class PaceTest : public EntryTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, AFrameLastsAtLeastElevenMilliseconds) {
  lib->tickStep = GetParam().tickStep;
  lib->PressKey(1, 0);
  ASSERT_EQ(GameMain(), 0);
  // After the present: one clock read per check, one ProcessMessage per wait.
  int processInFrame = lib->Count("ProcessMessage", 0) - 1;  // minus the loop test
  EXPECT_EQ(processInFrame, GetParam().sleeps) << lib->Dump(0);
  EXPECT_EQ(lib->Count("GetTickCountMs", 0), 2 + GetParam().sleeps);
}

// A frame ends once 11 ms have passed since its time stamp. With a step of 3 the checks read +3,
// +6 and +9 (three waits) and +12 passes, giving 2 + 3 clock reads; a step of 1 waits ten times,
// and a step of 11 or more never waits.
INSTANTIATE_TEST_SUITE_P(Clocks, PaceTest,
                         ::testing::Values(PaceCase{1, 10}, PaceCase{3, 3}, PaceCase{10, 1},
                                           PaceCase{11, 0}, PaceCase{40, 0}));

}  // namespace
