// The screen device over the fake display: modes and their fallbacks, the
// results of SetScreenMode, the frame period, presents and colours.
#include <gtest/gtest.h>

#include <functional>

#include "core/core_state.h"
#include "fake_display.h"
#include "fake_platform.h"
#include "fake_system.h"
#include "graphics/display_link.h"
#include "graphics/graphics_state.h"
#include "graphics/screen_device.h"
#include "graphics/screen_ops.h"
#include "workers.h"

using namespace gamelib;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const platform::ServiceSet set = testsupport::InstallFakePlatform();
    display = static_cast<platform::FakeDisplay*>(set.display);
    system = static_cast<platform::FakeSystem*>(set.system);
    ResetCore();
    ResetGraphics();
  }
  void TearDown() override {
    TermScreenDevice();
    ResetGraphics();
  }
  void Start(int w, int h, int bits, int refresh) {
    ASSERT_EQ(0, DoSetScreenMode(w, h, bits, refresh)) << "before start-up the values are only recorded";
    ASSERT_EQ(0, InitScreenDevice());
  }
  std::string Mode() {
    const ScreenMode& m = CurrentScreenMode();
    return std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.colorBits) + "@" +
           std::to_string(m.refreshRate);
  }
  platform::FakeDisplay* display = nullptr;
  platform::FakeSystem* system = nullptr;
};

TEST_F(ScreenTest, StartsInTheRequestedFullScreenMode) {
  Start(320, 240, 16, 60);
  EXPECT_EQ("320x240x16@60", Mode());
  EXPECT_EQ(0, Device().formatKind);
  EXPECT_EQ(0xF800u, DoGetScreenPixelFormat()->RedMask);
  EXPECT_EQ(16u, DoGetScreenPixelFormat()->RGBBitCount);
  int w = 0, h = 0;
  DoGetScreenSize(&w, &h);
  EXPECT_EQ(320, w);
  EXPECT_EQ(240, h);
  EXPECT_EQ(0x07E0u, DoMakeColor(0, 255, 0));
  EXPECT_EQ(0xFFFFu, DoMakeColor(255, 255, 255));
}

TEST_F(ScreenTest, WindowModeTakesTheDesktopDepth) {
  Runtime().windowMode = 1;
  Start(320, 240, 16, 60);
  EXPECT_EQ(32, CurrentScreenMode().colorBits);
  EXPECT_EQ(2, Device().formatKind);
  EXPECT_EQ(0xFF000000u, DoMakeColor(0, 0, 0));
  EXPECT_EQ(0xFF00FF00u, DoMakeColor(0, 255, 0));
}

TEST_F(ScreenTest, SetScreenModeResults) {
  struct Case {
    const char* name;
    std::function<bool(int, int, int, int)> accept;
    int w, h, bits, refresh;
    int expected;
    const char* inForce;
    bool startSmall = false;  // start from 320 x 240 x 16 instead of 640 x 480 x 16
  } cases[] = {
      {"24 bits is refused at once", nullptr, 320, 240, 24, 60, -1, "640x480x16@0"},
      {"a zero size is refused", nullptr, 0, 240, 16, 60, -1, "640x480x16@0"},
      {"a negative size is refused", nullptr, 320, -240, 16, 60, -1, "640x480x16@0"},
      {"an accepted mode", nullptr, 320, 240, 16, 60, 0, "320x240x16@60"},
      {"a refused rate falls back to the default rate", [](int, int, int, int r) { return r == 0; }, 320, 240, 16, 60,
       -1, "320x240x16@0"},
      {"refusing all but 640 x 480 x 16", [](int w, int h, int b, int r) { return w == 640 && h == 480 && b == 16 && r == 0; },
       320, 240, 32, 60, -2, "640x480x16@0", true},
      {"refused, and back in the mode from before", [](int w, int, int, int) { return w == 320; }, 400, 300, 16, 60, -1,
       "320x240x16@0", true},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(0, InitScreenDevice());
    ASSERT_EQ("640x480x16@0", Mode());
    if (c.startSmall) {
      ASSERT_EQ(0, DoSetScreenMode(320, 240, 16, 0));
    }
    display->accept = c.accept;
    EXPECT_EQ(c.expected, DoSetScreenMode(c.w, c.h, c.bits, c.refresh)) << c.name;
    EXPECT_EQ(c.inForce, Mode()) << c.name;
    TearDown();
  }
}

TEST_F(ScreenTest, BeforeStartUpOnlyAUsableRequestIsRecorded) {
  struct Case {
    int w, h, bits, refresh, expected;
    const char* recorded;
  } const cases[] = {
      {0, 240, 16, 60, -1, "320x240x16@60"},    {320, 0, 16, 60, -1, "320x240x16@60"},
      {-320, 240, 16, 60, -1, "320x240x16@60"}, {320, -2, 16, 60, -1, "320x240x16@60"},
      {400, 300, 12, 60, -1, "320x240x16@60"},  {400, 300, 0, 60, -1, "320x240x16@60"},
      {-1, -1, -1, -1, 0, "320x240x16@60"},     {-1, 300, 32, 0, 0, "320x300x32@0"},
      {400, 300, 24, 60, 0, "400x300x24@60"},  // start-up refuses it with its own message
  };
  for (const Case& c : cases) {
    ResetGraphics();
    ASSERT_EQ(0, DoSetScreenMode(320, 240, 16, 60));
    EXPECT_EQ(c.expected, DoSetScreenMode(c.w, c.h, c.bits, c.refresh)) << c.w << "x" << c.h << "x" << c.bits;
    EXPECT_EQ(c.recorded, Mode()) << c.w << "x" << c.h << "x" << c.bits;
  }
}

TEST_F(ScreenTest, TheCurrentModeAgainChangesNothing) {
  Start(320, 240, 16, 60);
  const size_t requests = display->modeRequests.size();
  EXPECT_EQ(0, DoSetScreenMode(320, 240, 16, 60));
  EXPECT_EQ(requests, display->modeRequests.size());
  EXPECT_EQ(0, DoSetScreenMode(-1, -1, -1, -1));
}

TEST_F(ScreenTest, ModeChangesAreRateLimited) {
  Start(320, 240, 16, 60);
  const uint32_t previous = Device().lastModeChange;
  EXPECT_EQ(0, DoSetScreenMode(640, 480, 16, 60));
  // The start-up change was moments ago: the next one waits until 2060 ms after it.
  EXPECT_EQ(previous + 2060, Device().lastModeChange);
}

TEST_F(ScreenTest, FramePeriodAndLeadAtSixtyHertz) {
  Start(320, 240, 16, 60);
  EXPECT_TRUE(Device().frameTimeMs == 16 || Device().frameTimeMs == 17) << Device().frameTimeMs;
  EXPECT_EQ((2 * Device().frameTimeMs - 4) / 3, Device().vsyncLeadMs);
}

TEST_F(ScreenTest, PresentShowsTheBackBufferAtTheWindowScale) {
  Runtime().windowMode = 1;
  Runtime().windowScale = 2.0;
  Start(320, 240, 16, 60);
  DoSetDrawTarget(DRAW_TARGET_BACK);
  const int before = display->presents;
  DoSetVSyncWait(1);
  reinterpret_cast<uint32_t*>(MemImgRow(&Device().back, 5))[7] = 0xFF123456u;
  EXPECT_EQ(0, DoPresentScreen());
  EXPECT_EQ(before + 1, display->presents);
  EXPECT_EQ(640, display->lastDest[2]);
  EXPECT_EQ(480, display->lastDest[3]);
  EXPECT_EQ(320, display->lastPicture.width);
  EXPECT_EQ(32, display->lastPicture.bitsPerPixel);
  const uint8_t* row = static_cast<const uint8_t*>(display->lastPicture.pixels) + 5 * display->lastPicture.pitch;
  EXPECT_EQ(0xFF123456u, reinterpret_cast<const uint32_t*>(row)[7]);
}

// Drawing into the front buffer shows itself: a present then only waits for
// the blank, except a full-screen present without the wait, which flips.
TEST_F(ScreenTest, PresentWhileDrawingToTheFrontBuffer) {
  struct Case {
    int windowMode, wait;
    bool showsBackBuffer;
  } cases[] = {{1, 1, false}, {1, 0, false}, {0, 1, false}, {0, 0, true}};
  for (const Case& c : cases) {
    SetUp();
    Runtime().windowMode = c.windowMode;
    Start(320, 240, 16, 60);
    ASSERT_EQ(DRAW_TARGET_FRONT, CurrentDrawTarget()) << "every mode change selects the front buffer";
    DoSetVSyncWait(c.wait);
    const int presents = display->presents, polls = display->blankPolls;
    EXPECT_EQ(0, DoPresentScreen());
    const std::string what = "window " + std::to_string(c.windowMode) + " wait " + std::to_string(c.wait);
    EXPECT_EQ(c.showsBackBuffer ? presents + 1 : presents, display->presents) << what;
    if (!c.showsBackBuffer) {
      EXPECT_GT(display->blankPolls, polls) << what;
      EXPECT_TRUE(display->InVerticalBlank()) << what << ": the wait ends at the start of a blank";
    }
    TearDown();
  }
}

// The wait sleeps once, to the start of the next blank, rather than polling.
TEST_F(ScreenTest, TheVSyncWaitSleepsOnceToTheNextBlank) {
  Start(320, 240, 16, 60);
  DoSetDrawTarget(DRAW_TARGET_BACK);
  DoSetVSyncWait(1);
  DoPresentScreen();
  const int sleeps = system->sleeps, polls = display->blankPolls;
  const uint32_t t0 = system->Milliseconds();
  DoPresentScreen();
  const uint32_t waited = system->Milliseconds() - t0;
  EXPECT_EQ(1, system->sleeps - sleeps);
  EXPECT_EQ(polls, display->blankPolls) << "a wait right after the last one needs no look at the blank";
  EXPECT_GE(waited, static_cast<uint32_t>(Device().vsyncLeadMs));
  EXPECT_LE(waited, 18u);
  EXPECT_TRUE(display->InVerticalBlank()) << "the wait ends in a blank";
}

// The frames keep to the rate the screen mode asked for, in a window and in
// full screen, whatever rate the monitor runs at; a frame that misses its
// blank now and then (the game's work varies) costs no frame.
TEST_F(ScreenTest, PresentsKeepToTheRequestedRateOnAnyMonitor) {
  for (int windowMode : {0, 1}) {
    for (int monitor : {60, 75, 120, 144, 50}) {
      SetUp();
      display->desktop.refreshRate = monitor;
      Runtime().windowMode = windowMode;
      Start(320, 240, 16, 60);
      DoSetDrawTarget(DRAW_TARGET_BACK);
      DoSetVSyncWait(1);
      DoPresentScreen();
      const uint64_t t0 = system->nowUs;
      const uint32_t workMs[] = {3, 20, 3, 12};  // the game's own work, 9.5 ms on average
      for (int frame = 0; frame < 600; ++frame) {
        system->Advance(workMs[frame % 4]);
        DoPresentScreen();
      }
      const double seconds = static_cast<double>(system->nowUs - t0) / 1e6;
      EXPECT_NEAR(10.0, seconds, 0.02) << "window " << windowMode << ", monitor at " << monitor << " Hz";
      TearDown();
    }
  }
}

// A stall of the machine is made up by the frames after it, so that the game
// keeps to the clock; after a long one the count starts afresh instead of
// rushing through the missed frames.
TEST_F(ScreenTest, LateFramesAreMadeUpWithinATenthOfASecond) {
  struct Case {
    uint32_t stallMs;
    double seconds;  // for 600 frames
  } cases[] = {{0, 10.0}, {50, 10.0}, {90, 10.0}, {300, 10.3}};
  for (const Case& c : cases) {
    SetUp();
    Start(320, 240, 16, 60);
    DoSetDrawTarget(DRAW_TARGET_BACK);
    DoSetVSyncWait(1);
    DoPresentScreen();
    const uint64_t t0 = system->nowUs;
    for (int frame = 0; frame < 600; ++frame) {
      system->Advance(frame == 100 ? c.stallMs : 2);
      DoPresentScreen();
    }
    EXPECT_NEAR(c.seconds, static_cast<double>(system->nowUs - t0) / 1e6, 0.02) << "a stall of " << c.stallMs << " ms";
    TearDown();
  }
}

// Where the monitor runs at the rate asked for and its sync really holds each
// present back, the monitor paces the frames and the clock adds no sleep;
// otherwise the clock paces them as before. A sync that stops holding the
// presents back hands the pacing back to the clock.
TEST_F(ScreenTest, TheMonitorsOwnSyncPacesOnlyWhereItAgreesAndWaits) {
  struct Case {
    const char* what;
    int monitor;
    uint32_t workMs;  // the game's own, each frame
    bool available, blocks;
    int blocksUntil;  // the frame from which the sync stops waiting; -1 never
    bool synced;      // at the end
    double seconds;   // for 600 frames
  } cases[] = {
      {"rates agree, the sync waits", 60, 3, true, true, -1, true, 10.0},
      {"within 1 Hz, the sync waits", 61, 3, true, true, -1, true, 600.0 / 61},
      {"rates agree, the sync does not wait", 60, 3, true, false, -1, false, 10.0},
      {"a heavy game, the sync does not wait", 60, 15, true, false, -1, false, 10.0},
      {"a heavy game, the sync waits", 60, 15, true, true, -1, true, 10.0},
      {"rates agree, no sync to have", 60, 3, false, false, -1, false, 10.0},
      {"rates differ", 75, 3, true, true, -1, false, 10.0},
      {"rates differ more", 144, 3, true, true, -1, false, 10.0},
      // a few quick frames go by before the clock takes over
      {"the sync stops waiting", 60, 3, true, true, 300, false, 9.9},
  };
  for (const Case& c : cases) {
    SetUp();
    display->desktop.refreshRate = c.monitor;
    display->syncAvailable = c.available;
    display->syncBlocks = c.blocks;
    Start(320, 240, 16, 60);
    DoSetDrawTarget(DRAW_TARGET_BACK);
    DoSetVSyncWait(1);
    DoPresentScreen();
    const uint64_t t0 = system->nowUs;
    int sleeps = 0;
    for (int frame = 0; frame < 600; ++frame) {
      if (frame == c.blocksUntil) display->syncBlocks = false;
      if (frame == 500) sleeps = system->sleeps;
      system->Advance(c.workMs);
      DoPresentScreen();
    }
    const double seconds = static_cast<double>(system->nowUs - t0) / 1e6;
    EXPECT_NEAR(c.seconds, seconds, 0.1) << c.what;
    EXPECT_EQ(c.synced, display->presentSync) << c.what;
    EXPECT_EQ(c.synced ? 0 : 100, system->sleeps - sleeps) << c.what << ": the clock's sleeps in the last 100 frames";
    if (c.monitor != 60 && !c.synced) {
      EXPECT_EQ(0, display->syncedPresents) << c.what << ": the sync was never tried";
    }
    if (c.synced) {
      DoSetVSyncWait(0);
      EXPECT_FALSE(display->presentSync) << c.what << ": without the wait the presents go out at once";
    }
    TearDown();
  }
}

TEST_F(ScreenTest, LosingTheFullScreenDisplayIsNoticedAtPresent) {
  Start(320, 240, 16, 60);
  Runtime().displayLostFlag = 0;
  display->deviceLost = true;
  DoPresentScreen();
  EXPECT_EQ(1, Runtime().displayLostFlag);
  Runtime().displayLostFlag = 0;
  EXPECT_EQ(0, RebuildScreenDeviceNow());
  EXPECT_TRUE(display->open);
  EXPECT_EQ("320x240x16@60", Mode());
}

TEST_F(ScreenTest, SoftwareScreenConvertsAtPresent) {
  Runtime().windowMode = 1;
  SetUse3DOption(false);
  ApplySoftwareScreenOption();
  Start(320, 240, 16, 60);
  SetUse3DOption(true);
  EXPECT_EQ(MEMIMG_16BIT, Device().back.kind);
  EXPECT_EQ(0x07E0u, DoMakeColor(0, 255, 0)) << "colours follow the requested depth";
  reinterpret_cast<uint16_t*>(MemImgRow(&Device().back, 0))[0] = 0xF800;
  DoSetDrawTarget(DRAW_TARGET_BACK);
  DoPresentScreen();
  EXPECT_EQ(32, display->lastPicture.bitsPerPixel);
  EXPECT_EQ(0xFFFF0000u, *static_cast<const uint32_t*>(display->lastPicture.pixels));
}

TEST_F(ScreenTest, TeardownRestoresTheDisplayMode) {
  Start(320, 240, 16, 60);
  EXPECT_TRUE(display->fullScreen);
  TermScreenDevice();
  EXPECT_FALSE(display->fullScreen);
  EXPECT_FALSE(display->open);
  EXPECT_EQ(-1, DoPresentScreen());
}

}  // namespace
