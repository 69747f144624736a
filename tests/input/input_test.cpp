// Keyboard and joypad reads against the fake input service.
#include <gtest/gtest.h>

#include <thread>

#include "core/lock.h"
#include "core/core_state.h"
#include "input/input_device.h"
#include "fake_input.h"
#include "fake_platform.h"
#include "fake_system.h"
#include "gamelib/gamelib.h"
#include "input/input_state.h"
#include "input/key_table.h"
#include "sdl/sdl_input.h"

using namespace gamelib;
using platform::FakeInput;
using platform::FakeSystem;

namespace {

constexpr int kKeysAndPad1 = InputKeyboard | InputPad1;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto set = testsupport::InstallFakePlatform();
    input = static_cast<FakeInput*>(set.input);
    clock = static_cast<FakeSystem*>(set.system);
    ResetCore();
    Runtime().mainThreadId = CurrentThreadId32();
    Runtime().activeFlag = 1;
    ResetInput();
  }
  void TearDown() override { TermInput(); }

  // Starts input with the given pads attached.
  void Start(int pads = 0) {
    input->pads.resize(pads);
    ASSERT_EQ(InitInput(), 0);
    Tick();  // set-up counts as the first keyboard refresh
  }
  // Moves the clock on so the next read refreshes.
  void Tick() { clock->Advance(1); }

  // A key held down: the device sees it and so do the window's key messages.
  void Press(uint8_t keyCode, bool down = true) {
    input->PressKey(keyCode, down);
    for (int i = 0; i < kVkOverlayPairs; ++i) {
      if (VkToKeyTable[i].keyCode == keyCode) input->PressVirtualKey(VkToKeyTable[i].virtualKey, down);
    }
  }


  FakeInput* input = nullptr;
  FakeSystem* clock = nullptr;
};

struct KeyCase {
  uint8_t key;
  int bit;
};

const KeyCase kKeyboardBits[] = {
    {0xD0, 0x1},   {0x50, 0x1},    {0xCB, 0x2},    {0x4B, 0x2},    {0xCD, 0x4},   {0x4D, 0x4},
    {0xC8, 0x8},   {0x48, 0x8},    {0x2C, 0x10},   {0x2D, 0x20},   {0x2E, 0x40},  {0x1E, 0x80},
    {0x1F, 0x100}, {0x20, 0x200},  {0x10, 0x400},  {0x11, 0x800},  {0x01, 0x1000}, {0x39, 0x2000},
};

}  // namespace

TEST_F(InputTest, EveryKeyboardBitOfTheMask) {
  Start();
  for (const KeyCase& c : kKeyboardBits) {
    Press(c.key);
    Tick();
    EXPECT_EQ(GetPadState(kKeysAndPad1), c.bit) << "key code 0x" << std::hex << int(c.key);
    Press(c.key, false);
  }
  Tick();
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0);
}

TEST_F(InputTest, TwoKeysForOneDirectionGiveOneBit) {
  Start();
  Press(0xD0);
  Press(0x50);
  Press(0x2C);
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x11);
}

TEST_F(InputTest, EveryPadBitOfTheMask) {
  Start(1);
  struct {
    int x, y, button;
    int bit;
  } cases[] = {{0, 1, -1, 0x1}, {-1, 0, -1, 0x2}, {1, 0, -1, 0x4}, {0, -1, -1, 0x8}};
  for (auto& c : cases) {
    input->pads[0].state = {};
    input->pads[0].state.x = c.x * 1000;
    input->pads[0].state.y = c.y * 1000;
    Tick();
    EXPECT_EQ(GetPadState(1), c.bit) << "x " << c.x << " y " << c.y;
  }
  for (int button = 0; button < 24; ++button) {
    input->pads[0].state = {};
    input->pads[0].state.buttons[button] = 0x80;
    Tick();
    EXPECT_EQ(GetPadState(1), 0x10 << button) << "button " << button;
  }
  input->pads[0].state = {};
  input->pads[0].state.buttons[24] = 0x80;  // beyond the mask
  Tick();
  EXPECT_EQ(GetPadState(1), 0);
}

TEST_F(InputTest, PadAndKeyboardBitsAreMerged) {
  Start(1);
  input->pads[0].state.buttons[1] = 0x80;
  Press(0x2C);
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x30);
  Tick();
  EXPECT_EQ(GetPadState(0x1000), 0x10);
  Tick();
  EXPECT_EQ(GetPadState(1), 0x20);
}

TEST_F(InputTest, PadNumberBeyondThePadsAttached) {
  Start(1);
  input->pads[0].state.buttons[0] = 0x80;
  Press(0x2D);
  EXPECT_EQ(GetPadState(3), 0);
  Tick();
  EXPECT_EQ(GetPadState(0x1003), 0x20);
}

TEST_F(InputTest, NoPadAttachedGivesOnlyKeyboardBits) {
  Start(0);
  Press(0x2C);
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x10);
  Tick();
  EXPECT_EQ(GetPadState(3), 0);  // no pads: the pad part adds nothing
}

TEST_F(InputTest, TwoRefreshesInOneMillisecondReadTheDeviceOnce) {
  Start(1);
  const int keyboardBefore = input->keyboardReads;
  const int padBefore = input->padReads;
  GetPadState(kKeysAndPad1);
  GetPadState(kKeysAndPad1);
  EXPECT_EQ(input->keyboardReads - keyboardBefore, 1);
  EXPECT_EQ(input->padReads - padBefore, 1);
  // A key event in the same millisecond forces a new read.
  input->keyboardSignalled = true;
  GetPadState(0x1000);
  EXPECT_EQ(input->keyboardReads - keyboardBefore, 2);
  EXPECT_FALSE(input->keyboardSignalled);
  Tick();
  GetPadState(kKeysAndPad1);
  EXPECT_EQ(input->keyboardReads - keyboardBefore, 3);
  EXPECT_EQ(input->padReads - padBefore, 2);
}

TEST_F(InputTest, FailedReadKeepsThePreviousState) {
  Start(1);
  input->pads[0].state.buttons[0] = 0x80;
  Press(0x2D);
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x30);
  input->pads[0].readFails = true;
  input->keyboardReadFails = true;
  input->pads[0].state = {};
  Press(0x2D, false);
  Tick();
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x30);
}

TEST_F(InputTest, MainThreadOverlaysTheWindowsOwnKeyStateOnCommonKeysOnly) {
  Start();
  input->PressVirtualKey(0x5A);          // Z by message
  input->PressKey(0x2C, false);          // ... but not on the device
  input->PressKey(0x3B);                 // F1 on the device
  input->PressVirtualKey(0x70, false);   // F1 is not overlaid
  EXPECT_EQ(IsKeyPressed(0x2C), 1);
  EXPECT_EQ(IsKeyPressed(0x3B), 1);
  Tick();
  int fromOtherThread = -1;
  std::thread([&] { fromOtherThread = IsKeyPressed(0x2C); }).join();
  EXPECT_EQ(fromOtherThread, 0);
}

TEST_F(InputTest, ReadsAfterShutdownComeFromTheVirtualKeyState) {
  Start(1);
  TermInput();
  Runtime().closePosted = 1;
  input->PressVirtualKey(0x1B);  // Escape
  input->PressVirtualKey(0x70);  // F1: second part of the table
  input->PressKey(0x2C);         // the device is gone
  Tick();
  EXPECT_EQ(IsKeyPressed(0x01), 1);
  EXPECT_EQ(IsKeyPressed(0x3B), 1);
  EXPECT_EQ(IsKeyPressed(0x2C), 0);
  input->pads[0].state.buttons[0] = 0x80;
  Tick();
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x1000);
}

TEST_F(InputTest, KeyCodesOutsideTheBufferReadAsReleased) {
  Start();
  for (int code : {-1, 256, 100000}) EXPECT_EQ(IsKeyPressed(code), 0) << code;
}

TEST_F(InputTest, ReadBeforeLibInitSetsInputUpAndReturnsItsResult) {
  Press(0x2C);
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0);  // the set-up result, not a state
  EXPECT_TRUE(Input().objectExists);
  Tick();
  EXPECT_EQ(GetPadState(kKeysAndPad1), 0x10);
}

TEST_F(InputTest, SetUpFailures) {
  using platform::Device;
  using platform::DeviceStep;
  input->failing = {{Device::System, DeviceStep::CreateObject}};
  EXPECT_EQ(InitInput(), -1);
  input->failing = {{Device::System, DeviceStep::InitObject}};
  EXPECT_EQ(InitInput(), -1);
  input->failing = {{Device::Keyboard, DeviceStep::Notification}};
  EXPECT_EQ(InitInput(), 1);
  TermInput();
  // A pad failing any required step is skipped; one failing an optional step is kept.
  input->pads.resize(4);
  input->failing = {{Device::Pad, DeviceStep::RangeZ}, {Device::Keyboard, DeviceStep::BufferSize}};
  EXPECT_EQ(InitInput(), 0);
  EXPECT_EQ(Input().padCount, 4);
  TermInput();
  input->failing = {{Device::Pad, DeviceStep::DeadZoneY}};
  EXPECT_EQ(InitInput(), 0);
  EXPECT_EQ(Input().padCount, 0);
}

TEST_F(InputTest, AtMostEightPads) {
  Start(10);
  EXPECT_EQ(Input().padCount, 8);
}

TEST_F(InputTest, VibrationStopsAfterItsLimitAndFollowsActivation) {
  Start(1);
  input->pads[0].hasEffects = true;
  PadRecord& pad = Input().pads[0];
  pad.vibrationOn = 1;
  pad.power = 8000;
  pad.durationLimit = 100;
  pad.lastVibrationUpdate = clock->Milliseconds();
  UpdatePadVibration();
  EXPECT_EQ(input->effectLog, (std::vector<std::pair<int, char>>{{0, 'C'}, {0, 'P'}}));
  Runtime().activeFlag = 0;
  SwitchPadVibrationEffects();
  Runtime().activeFlag = 1;
  SwitchPadVibrationEffects();
  clock->Advance(60);
  UpdatePadVibration();
  EXPECT_EQ(pad.vibrationOn, 1);
  clock->Advance(40);
  UpdatePadVibration();
  EXPECT_EQ(pad.vibrationOn, 0);
  EXPECT_EQ(input->effectLog, (std::vector<std::pair<int, char>>{
                                  {0, 'C'}, {0, 'P'}, {0, 'c'}, {0, 'p'}, {0, 'C'}, {0, 'P'}, {0, 'c'}, {0, 'p'}}));
}

// A pad unplugged mid-run reads as released (nothing stays held) and keeps
// its number empty, so the others read as before; a pad plugged in later is
// taken into the first empty number, else the next one.
TEST_F(InputTest, PadsPluggedInAndOutWhileRunning) {
  Start(2);
  input->pads[0].state.buttons[0] = 0x80;
  input->pads[1].state.buttons[1] = 0x80;
  input->pads[1].state.x = -1000;
  Tick();
  ASSERT_EQ(GetPadState(0x1001), 0x10);
  ASSERT_EQ(GetPadState(2), 0x22);

  input->pads[0].attached = false;
  input->padsChanged = true;
  Tick();
  EXPECT_EQ(GetPadState(0x1001), 0) << "the unplugged pad's button stays held";
  EXPECT_EQ(GetPadState(2), 0x22) << "the other pad keeps its number";
  EXPECT_EQ(Input().padCount, 2);

  input->pads.push_back({});  // a third pad plugged in
  input->pads[2].state.buttons[2] = 0x80;
  input->padsChanged = true;
  Tick();
  EXPECT_EQ(GetPadState(1), 0x40) << "the new pad takes the empty number";
  EXPECT_EQ(GetPadState(2), 0x22);

  input->pads[0].attached = true;  // the first pad plugged back
  input->padsChanged = true;
  Tick();
  EXPECT_EQ(GetPadState(3), 0x10) << "and the one plugged back the next";
  EXPECT_EQ(Input().padCount, 3);
}

TEST_F(InputTest, APadPluggedInAfterStartIsPickedUp) {
  Start(0);
  EXPECT_EQ(GetPadState(1), 0);
  input->pads.resize(1);
  input->pads[0].state.y = 1000;
  Tick();
  EXPECT_EQ(GetPadState(1), 0) << "nothing changed: nobody looks";
  input->padsChanged = true;
  Tick();
  EXPECT_EQ(GetPadState(0x1001), 0x1);
}

// The real service against SDL's virtual joystick: plugged in after start,
// read (the read brings the pad up to date, SDL's pump no longer does), and
// unplugged.
TEST(SdlPads, AVirtualPadComesAndGoes) {
  platform::SdlInput sdl;
  ASSERT_TRUE(sdl.Setup(platform::Device::System, platform::DeviceStep::CreateObject, 0));
  const int before = sdl.EnumeratePads();  // the machine's own pads, if any
  sdl.TakePadsChanged();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
  if (index < 0) GTEST_SKIP() << "no virtual joystick here: " << SDL_GetError();
  SDL_PumpEvents();
  EXPECT_TRUE(sdl.TakePadsChanged());
  const int pads = sdl.EnumeratePads();
  ASSERT_EQ(pads, before + 1);
  const int pad = pads - 1;
  ASSERT_TRUE(sdl.PadAttached(pad));
  ASSERT_TRUE(sdl.Setup(platform::Device::Pad, platform::DeviceStep::Create, pad)) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualButton(joystick, 1, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(joystick, 0, -32767);
  SDL_Delay(2);  // a read brings an open pad up to date itself, once a millisecond
  platform::PadState state;
  ASSERT_TRUE(sdl.ReadPad(pad, &state));
  EXPECT_EQ(state.buttons[1], 0x80);
  EXPECT_EQ(state.x, -1000);

  SDL_JoystickDetachVirtual(index);
  SDL_PumpEvents();
  EXPECT_TRUE(sdl.TakePadsChanged());
  EXPECT_FALSE(sdl.PadAttached(pad));
  EXPECT_FALSE(sdl.ReadPad(pad, &state));
  sdl.Release(platform::Device::Pad, pad);
  EXPECT_EQ(sdl.EnumeratePads(), before);
  sdl.Release(platform::Device::System, 0);
}

TEST(PadAxes, DeadZoneAndRange) {
  struct {
    int sdl;
    int32_t expected;
  } cases[] = {{0, 0},        {8000, 0},     {-8000, 0},  {8191, 0},     {32767, 1000},
               {-32768, -1000}, {-32767, -1000}, {20480, 500}, {-20480, -500}};
  for (auto& c : cases) EXPECT_EQ(platform::ScaleAxis(c.sdl), c.expected) << "axis " << c.sdl;
}
