// What went down and up between frames (keys, the pad mask, the mouse) and
// where the mouse is in the picture, against the fake input service.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/core_state.h"
#include "core/failure.h"
#include "core/lock.h"
#include "core/runtime.h"
#include "fake_input.h"
#include "fake_platform.h"
#include "fake_system.h"
#include "gamelib/gamelib.h"
#include "input/frame_input.h"
#include "input/input_device.h"
#include "input/input_state.h"
#include "input/key_table.h"
#include "workers.h"

using namespace gamelib;
using platform::FakeInput;

namespace {

class FrameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto set = testsupport::InstallFakePlatform();
    input = static_cast<FakeInput*>(set.input);
    clock = static_cast<platform::FakeSystem*>(set.system);
    ResetCore();
    Runtime().mainThreadId = CurrentThreadId32();
    Runtime().activeFlag = 1;
    Runtime().windowMode = 1;
    ResetInput();
  }
  void TearDown() override { TermInput(); }

  // Input as LibInit leaves it, with the given pads.
  void Start(int pads = 0) {
    input->pads.resize(pads);
    ASSERT_EQ(InitInput(), 0);
    Runtime().mainWindowExists = 1;
    EndFrame();
  }
  // A key held or let go: the device and the window's key messages agree.
  void Press(int keyCode, bool down = true) {
    input->PressKey(static_cast<uint8_t>(keyCode), down);
    for (int i = 0; i < kVkOverlayPairs; ++i) {
      if (VkToKeyTable[i].keyCode == keyCode) input->PressVirtualKey(VkToKeyTable[i].virtualKey, down);
    }
  }
  void Happen(const std::string& what) {
    if (what.rfind("up", 0) == 0) Press(KEY_Z, false);
    if (what.find("down") != std::string::npos) Press(KEY_Z);
    if (what.find("tap") != std::string::npos) input->TapKey(KEY_Z);
  }
  // What ProcessMessage does at a frame's end on the main thread.
  void EndFrame() {
    clock->Advance(1);
    RefreshKeyboard();
    EndInputFrame();
  }

  FakeInput* input = nullptr;
  platform::FakeSystem* clock = nullptr;
};

// What happens to one key during a frame, and what the frame's reads tell.
struct KeyStep {
  const char* during;  // "down", "up", "tap" (down and up again), "up tap", "up down", "" nothing
  int pressed, released, held;
};

struct KeyScript {
  const char* name;
  std::vector<KeyStep> steps;
};

const KeyScript kKeyScripts[] = {
    {"held over frames", {{"down", 1, 0, 1}, {"", 0, 0, 1}, {"up", 0, 1, 0}, {"", 0, 0, 0}}},
    {"a tap within one frame", {{"tap", 1, 0, 0}, {"", 0, 1, 0}, {"", 0, 0, 0}}},
    {"taps in two frames running", {{"tap", 1, 0, 0}, {"tap", 1, 1, 0}, {"", 0, 1, 0}}},
    {"a tap, then held", {{"tap", 1, 0, 0}, {"down", 1, 1, 1}, {"up", 0, 1, 0}}},
    {"let go and tapped while held", {{"down", 1, 0, 1}, {"up tap", 1, 1, 0}, {"", 0, 1, 0}}},
    {"let go and held again within a frame", {{"down", 1, 0, 1}, {"up down", 0, 0, 1}, {"", 0, 0, 1}}},
};

}  // namespace

// Every read of a frame, twice over, against the script: the key itself and
// its bit of the pad mask (Z is button 0) agree.
TEST_F(FrameInputTest, KeyEdgesFollowTheFrames) {
  for (const KeyScript& script : kKeyScripts) {
    SCOPED_TRACE(script.name);
    ResetInput();
    Start();
    for (size_t i = 0; i < script.steps.size(); ++i) {
      const KeyStep& step = script.steps[i];
      SCOPED_TRACE("frame " + std::to_string(i) + ": " + step.during);
      Happen(step.during);
      EndFrame();
      for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(WasKeyPressed(KEY_Z), step.pressed);
        EXPECT_EQ(WasKeyReleased(KEY_Z), step.released);
        EXPECT_EQ(GetPadPressed(InputKeyboard), step.pressed ? PAD_BUTTON_0 : 0);
        EXPECT_EQ(GetPadReleased(InputKeyboard), step.released ? PAD_BUTTON_0 : 0);
      }
      EXPECT_EQ(IsKeyPressed(KEY_Z), step.held);
    }
    TermInput();
  }
}

// A key going down after the frame ended waits for the next frame's end.
TEST_F(FrameInputTest, ReadsWithinAFrameAgree) {
  Start();
  Press(KEY_SPACE);
  EndFrame();
  EXPECT_EQ(WasKeyPressed(KEY_SPACE), 1);
  Press(KEY_SPACE, false);
  Press(KEY_X);
  clock->Advance(1);
  EXPECT_EQ(IsKeyPressed(KEY_X), 1) << "the held state is read afresh";
  EXPECT_EQ(WasKeyPressed(KEY_X), 0);
  EXPECT_EQ(WasKeyReleased(KEY_SPACE), 0);
  EXPECT_EQ(WasKeyPressed(KEY_SPACE), 1);
  EndFrame();
  EXPECT_EQ(WasKeyPressed(KEY_X), 1);
  EXPECT_EQ(WasKeyReleased(KEY_SPACE), 1);
}

// The library's own waits inside another call pump messages but end no frame.
TEST_F(FrameInputTest, OnlyTheProgramsProcessMessageEndsAFrame) {
  Start();
  Press(KEY_Z);
  clock->Advance(1);
  ASSERT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(WasKeyPressed(KEY_Z), 1);
  {
    CallScope inside("ChangeWindowMode");
    clock->Advance(1);
    DoProcessMessage();
  }
  EXPECT_EQ(WasKeyPressed(KEY_Z), 1);
  clock->Advance(1);
  ASSERT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(WasKeyPressed(KEY_Z), 0);
}

// The pad mask's sources merge as GetPadState merges them: a bit one source
// holds does not go down again when another presses it.
TEST_F(FrameInputTest, PadMaskEdgesMergeTheSources) {
  Start(1);
  const int both = InputPad1 | InputKeyboard;
  EXPECT_EQ(GetPadPressed(both), 0) << "pads are watched from the first call";
  input->pads[0].state.x = -1000;
  input->pads[0].state.buttons[12] = 0x80;
  EndFrame();
  EXPECT_EQ(GetPadPressed(both), PAD_LEFT | PAD_BUTTON_12);
  EXPECT_EQ(GetPadPressed(InputKeyboard), 0);
  Press(KEY_LEFT);
  input->TapKey(KEY_X);
  EndFrame();
  EXPECT_EQ(GetPadPressed(both), PAD_BUTTON_1) << "left is held by the stick already";
  EXPECT_EQ(GetPadPressed(InputKeyboard), PAD_LEFT | PAD_BUTTON_1);
  input->pads[0].state.x = 0;
  EndFrame();
  EXPECT_EQ(GetPadReleased(both), PAD_BUTTON_1) << "the arrow key still holds left";
  EXPECT_EQ(GetPadReleased(InputPad1), PAD_LEFT);
  Press(KEY_LEFT, false);
  input->pads[0].state.buttons[12] = 0;
  EndFrame();
  EXPECT_EQ(GetPadReleased(both), PAD_LEFT | PAD_BUTTON_12);
  EXPECT_EQ(GetPadPressed(both), 0);
}

// Pads that cannot be read keep what they showed; pads not plugged in show nothing.
TEST_F(FrameInputTest, PadsThatCannotBeRead) {
  Start(1);
  EXPECT_EQ(GetPadPressed(InputPad1), 0);
  input->pads[0].state.buttons[0] = 0x80;
  EndFrame();
  EXPECT_EQ(GetPadPressed(InputPad1), PAD_BUTTON_0);
  input->pads[0].readFails = true;
  input->pads[0].state.buttons[0] = 0;
  EndFrame();
  EXPECT_EQ(GetPadReleased(InputPad1), 0);
  EXPECT_EQ(GetPadPressed(2), 0);
  EXPECT_EQ(GetPadPressed(8), 0);
}

namespace {

struct Refusal {
  const char* call;
  int (*read)();
};

int WheelInto() {
  int steps = 0;
  return GetMouseWheel(&steps);
}
int Position() {
  int x = 0, y = 0;
  return GetMousePosition(&x, &y);
}

const Refusal kEveryRead[] = {
    {"WasKeyPressed", [] { return WasKeyPressed(KEY_Z); }},
    {"WasKeyReleased", [] { return WasKeyReleased(KEY_Z); }},
    {"GetPadPressed", [] { return GetPadPressed(InputPad1 | InputKeyboard); }},
    {"GetPadReleased", [] { return GetPadReleased(InputKeyboard); }},
    {"GetMousePosition", Position},
    {"GetMouseButtons", [] { return GetMouseButtons(); }},
    {"GetMousePressed", [] { return GetMousePressed(); }},
    {"GetMouseReleased", [] { return GetMouseReleased(); }},
    {"GetMouseWheel", WheelInto},
};

const Refusal kBadArguments[] = {
    {"WasKeyPressed(-1)", [] { return WasKeyPressed(-1); }},
    {"WasKeyPressed(256)", [] { return WasKeyPressed(256); }},
    {"WasKeyReleased(INT_MIN)", [] { return WasKeyReleased(INT_MIN); }},
    {"GetPadPressed(9)", [] { return GetPadPressed(9); }},
    {"GetPadPressed(-1)", [] { return GetPadPressed(-1); }},
    {"GetPadReleased(keyboard and 9)", [] { return GetPadReleased(InputKeyboard | 9); }},
    {"GetPadReleased(0x2000)", [] { return GetPadReleased(0x2000); }},
    {"GetMouseWheel(null)", [] { return GetMouseWheel(nullptr); }},
};

}  // namespace

TEST_F(FrameInputTest, ReadsBeforeLibInitAndAfterLibEndAreRefused) {
  for (const Refusal& r : kEveryRead) EXPECT_EQ(r.read(), -1) << r.call << " before LibInit";
  EXPECT_FALSE(Input().objectExists) << "the reads set nothing up";
  Start();
  for (const Refusal& r : kEveryRead) EXPECT_GE(r.read(), 0) << r.call;
  TermInput();
  Runtime().mainWindowExists = 0;
  for (const Refusal& r : kEveryRead) EXPECT_EQ(r.read(), -1) << r.call << " after LibEnd";
}

TEST_F(FrameInputTest, BadArgumentsAreRefusedWithAReason) {
  Start();
  for (const Refusal& r : kBadArguments) {
    EXPECT_EQ(r.read(), -1) << r.call;
    EXPECT_STRNE(GetLastErrorText(), "") << r.call;
  }
  EXPECT_EQ(WasKeyPressed(0), 0);
  EXPECT_EQ(WasKeyReleased(255), 0);
  EXPECT_EQ(GetPadPressed(0), 0) << "no pad and no keyboard";
}

namespace {

struct PlaceCase {
  const char* name;
  int windowMode;
  double scale;
  int areaWidth, areaHeight;
  int x, y;
  int pictureX, pictureY;
};

// The picture is the default 640 x 480 screen.
const PlaceCase kPlaces[] = {
    {"window at scale 1", 1, 1.0, 640, 480, 10, 20, 10, 20},
    {"window at scale 2", 1, 2.0, 1280, 960, 21, 41, 10, 20},
    {"window at scale 1.5, last pixel", 1, 1.5, 960, 720, 959, 719, 639, 479},
    {"resized window, first pixel", 1, 1.0, 1500, 1000, 110, 20, 0, 0},
    {"resized window, bar on the left", 1, 1.0, 1500, 1000, 109, 20, -1, 0},
    {"resized window, last pixel", 1, 1.0, 1500, 1000, 1389, 979, 639, 479},
    {"resized window, bar below", 1, 1.0, 1500, 1000, 1390, 980, 640, 480},
    {"window made smaller than the picture", 1, 1.0, 320, 240, 160, 120, 320, 240},
    {"full screen", 0, 1.0, 1920, 1080, 520, 160, 100, 50},
    {"full screen, bar above", 0, 2.0, 1920, 1080, 1000, 0, 340, -30},
    {"never over the window", 1, 1.0, 0, 0, 0, 0, 0, 0},
};

}  // namespace

TEST_F(FrameInputTest, MousePositionInThePicturesPixels) {
  Start();
  for (const PlaceCase& c : kPlaces) {
    Runtime().windowMode = c.windowMode;
    Runtime().windowScale = c.scale;
    input->mouse.x = c.x;
    input->mouse.y = c.y;
    input->mouse.areaWidth = c.areaWidth;
    input->mouse.areaHeight = c.areaHeight;
    EndFrame();
    int x = 12345, y = 12345;
    ASSERT_EQ(GetMousePosition(&x, &y), 0) << c.name;
    EXPECT_EQ(x, c.pictureX) << c.name;
    EXPECT_EQ(y, c.pictureY) << c.name;
  }
  EXPECT_EQ(GetMousePosition(nullptr, nullptr), 0);
}

// Clicks shorter than a frame, buttons held over frames, the wheel's steps.
TEST_F(FrameInputTest, MouseButtonsAndWheelByFrame) {
  Start();
  EXPECT_EQ(GetMouseButtons(), 0) << "the first read starts watching the mouse";
  input->PressMouse(MOUSE_BUTTON_LEFT);
  input->mouseEvents.wheel = 3;
  EndFrame();
  EXPECT_EQ(GetMousePressed(), MOUSE_BUTTON_LEFT);
  EXPECT_EQ(GetMouseButtons(), MOUSE_BUTTON_LEFT);
  int steps = 0;
  ASSERT_EQ(GetMouseWheel(&steps), 0);
  EXPECT_EQ(steps, 3);
  input->mouseEvents.presses = MOUSE_BUTTON_RIGHT;  // a click: down and up again
  EndFrame();
  EXPECT_EQ(GetMousePressed(), MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(GetMouseReleased(), 0);
  EXPECT_EQ(GetMouseButtons(), MOUSE_BUTTON_LEFT);
  ASSERT_EQ(GetMouseWheel(&steps), 0);
  EXPECT_EQ(steps, 0) << "steps count within one frame";
  input->PressMouse(MOUSE_BUTTON_LEFT, false);
  input->mouseEvents.wheel = -2;
  EndFrame();
  EXPECT_EQ(GetMouseReleased(), MOUSE_BUTTON_LEFT | MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(GetMousePressed(), 0);
  ASSERT_EQ(GetMouseWheel(&steps), 0);
  EXPECT_EQ(steps, -2);
}

// Before the first mouse read nothing is read from the device, and what
// happened before it belongs to no frame.
TEST_F(FrameInputTest, TheMouseIsWatchedFromTheFirstRead) {
  Start();
  input->mouseEvents.presses = MOUSE_BUTTON_MIDDLE;
  input->mouseEvents.wheel = 5;
  input->mouseReadFails = true;  // would keep the last place; there is none yet
  EndFrame();
  EXPECT_EQ(GetMousePressed(), 0);
  int steps = 1;
  ASSERT_EQ(GetMouseWheel(&steps), 0);
  EXPECT_EQ(steps, 0);
}
