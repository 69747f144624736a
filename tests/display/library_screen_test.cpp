// The screen device inside the whole library on the fake platform: the
// vertical-blank wait that keeps the window's messages flowing, the present
// that holds while the program is inactive, and the loss of the full-screen
// display, after which every graph comes back from its file.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "../core/library_fixture.h"
#include "fake_display.h"
#include "lib/bmp_file.h"
#include "graphics/graph/graph.h"
#include "graphics/graphics_state.h"
#include "platform/services.h"
#include "sjis_literal.h"
#include "graphics/screen_device.h"
#include "graphics/screen_present.h"

using namespace gamelib;
using platform::WindowEventKind;

namespace {

using Rgb = testsupport::Rgb8;

void WriteBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& pixel) {
  ASSERT_TRUE(testsupport::WriteBmp24(path, w, h, pixel)) << path;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class LibraryScreenTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    display = static_cast<platform::FakeDisplay*>(platform::Installed<platform::Display>());
    if (getcwd(savedDir, sizeof savedDir) == nullptr) savedDir[0] = 0;
    ASSERT_EQ(0, chdir(dir.path().c_str()));
  }
  void TearDown() override {
    display->onBlankPoll = nullptr;
    LibraryTest::TearDown();
    ResetGraphics();
    if (savedDir[0] && chdir(savedDir) != 0) ADD_FAILURE() << "cannot go back to " << savedDir;
  }
  void StartFullScreen() {
    ASSERT_EQ(0, SetScreenMode(320, 240, 16, 60));
    ASSERT_EQ(0, LibInit()) << Log();
    ASSERT_EQ(0, ProcessMessage());
  }
  int WaitBlank(int count) {
    LockScope lock;
    return WaitVerticalBlank(count);
  }

  platform::FakeDisplay* display = nullptr;
  char savedDir[4096];
};

TEST_F(LibraryScreenTest, ClearingBeforeStartUpAndAfterShutdownSucceedsWithNothingToClear) {
  EXPECT_EQ(0, ClearDrawTarget());
  StartFullScreen();
  EXPECT_EQ(0, ClearDrawTarget());
  EXPECT_EQ(0, LibEnd());
  EXPECT_EQ(0, ClearDrawTarget());
}

// These lines are formatted without a line feed of their own: the log ends
// each with one, and no blank line follows.
TEST_F(LibraryScreenTest, ModeChangeLinesAreNotFollowedByABlankLine) {
  StartFullScreen();
  const std::string log = Log();
  const std::string starts[] = {"ビデオメモリ総量:"_sjis, "A:0000", "BaskBuffer : ", "サーフェス間転送には "_sjis,
                                "BitBlt:", "１フレーム当たりの時間は "_sjis, "\tTri00:", "\tTri03:"};
  for (const std::string& start : starts) {
    const size_t at = log.find(start);
    ASSERT_NE(at, std::string::npos) << start << "\n" << log;
    const size_t end = log.find("\r\n", at);
    EXPECT_NE(log.compare(end, 4, "\r\n\r\n"), 0) << "blank line after: " << log.substr(at, end - at);
  }
}

TEST_F(LibraryScreenTest, VerticalBlankWaitKeepsTheMessagesFlowing) {
  StartFullScreen();
  EXPECT_EQ(0, WaitBlank(2));
  EXPECT_TRUE(display->InVerticalBlank());
  EXPECT_EQ(0, WaitBlank(0));
  // A close arriving in the middle of the wait is handled there and ends it.
  const int closeAt = display->blankPolls + 5;
  display->onBlankPoll = [this, closeAt](int poll) {
    if (poll == closeAt) win->Push(WindowEventKind::Close);
  };
  EXPECT_EQ(-1, WaitBlank(50));
  EXPECT_EQ(closeAt, display->blankPolls) << "the next look at the messages ends the wait";
  EXPECT_EQ(-1, ProcessMessage());
  EXPECT_TRUE(LinesInOrder(Log(), {"ウインドウを閉じようとしています\r\n"_sjis}));
}

TEST_F(LibraryScreenTest, VerticalBlankWaitReturnsAtOnceWhileGraphsAreRestored) {
  StartFullScreen();
  static int result, polls;
  static platform::FakeDisplay* fake;
  result = polls = -5;
  fake = display;
  win->Push(WindowEventKind::Close);  // would end any wait that looked at the messages
  SetGraphRestoreCallback([] {
    const int before = fake->blankPolls;
    result = WaitVerticalBlank(3);
    polls = fake->blankPolls - before;
  });
  {
    LockScope lock;
    ASSERT_EQ(0, RebuildScreenDeviceNow());
  }
  EXPECT_EQ(0, result);
  EXPECT_EQ(0, polls);
  EXPECT_EQ(1u, win->Pending()) << "the close is still waiting";
}

TEST_F(LibraryScreenTest, PresentHoldsWhileInactiveThenRebuildsTheLostDisplay) {
  StartFullScreen();
  SetDrawTarget(DRAW_TARGET_BACK);
  Runtime().activeFlag = 0;  // the focus went away in full screen
  Runtime().displayLostFlag = 1;
  std::atomic<bool> returned{false}, heldWhileInactive{false};
  std::thread activator([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    heldWhileInactive = !returned;
    win->Push(WindowEventKind::Activate, 1);
  });
  const int presents = display->presents;
  EXPECT_EQ(0, PresentScreen());
  returned = true;
  activator.join();
  EXPECT_TRUE(heldWhileInactive);
  EXPECT_EQ(1, Runtime().activeFlag);
  EXPECT_EQ(0, Runtime().displayLostFlag);
  EXPECT_EQ(presents + 2, display->presents) << "the rebuild's own clear, then the frame";
  EXPECT_TRUE(LinesInOrder(Log(), {"グラフィックを復帰します\r\n"_sjis}));
}

// Issue 7's check, as the game lives it: graphs loaded from files and a
// frame drawn; the player switches away from the full-screen game and back;
// the game loop goes on and its next frame is the same, byte for byte.
TEST_F(LibraryScreenTest, FullScreenDeviceLossReloadsEveryGraphAndTheFrameStaysTheSame) {
  StartFullScreen();
  WriteBmp("sky.bmp", 320, 60, [](int x, int y) { return Rgb{uint8_t(x), uint8_t(y * 4), 200}; });
  WriteBmp("road.bmp", 64, 32, [](int x, int y) { return Rgb{uint8_t(8 + x * 3), uint8_t(y * 7), uint8_t(200 - x)}; });
  // Black is the transparent colour: the car's corners let the road through.
  WriteBmp("car.bmp", 16, 16, [](int x, int y) { return (x + y) % 13 == 0 ? Rgb{0, 0, 0} : Rgb{250, uint8_t(x * 9), 40}; });
  WriteBmp("glow.bmp", 24, 8, [](int x, int) { return Rgb{255, 255, uint8_t(x * 10)}; });
  WriteBmp("glow_a.bmp", 24, 8, [](int x, int y) { return Rgb{uint8_t(x * 10 + y), 0, 0}; });  // alpha companion
  const int sky = LoadImageFile("sky.bmp"), road = LoadImageFile("road.bmp"), car = LoadImageFile("car.bmp");
  const int glow = LoadImageFile("glow.bmp"), sign = DeriveImage(10, 4, 20, 12, road);
  const int font = CreateFontToHandle("ＭＳゴシック"_sjis.c_str(), 16, 0, 0, -1, -1, 0, -1, -1);
  for (int h : {sky, road, car, glow, sign, font}) ASSERT_NE(-1, h) << Log();
  ASSERT_EQ(0, SetDrawTarget(DRAW_TARGET_BACK));

  auto frame = [&] {
    ClearDrawTarget();
    DrawImage(0, 0, sky, 0);
    DrawImageRect(20, 100, 0, 0, 64, 32, road, 0, 1);
    DrawImageRectScaled(100, 70, 228, 134, 0, 0, 64, 32, road, 0);
    DrawImage(40, 110, car, 1);
    DrawImage(150, 80, glow, 1);
    DrawImageRotated(250, 180, 8, 8, 1.5, 0.3, car, 1, 0);
    DrawImage(260, 20, sign, 1);
    DrawRectangle(10, 200, 90, 230, MakeColor(0, 128, 255), 1);
    DrawTextWithFont(120, 200, "ZUMBAT 123", MakeColor(255, 255, 255), font, 0, 0);
    EXPECT_EQ(0, PresentScreen());
    return display->lastPixels;
  };
  const std::vector<uint8_t> before = frame();
  ASSERT_EQ(static_cast<size_t>(320 * 240 * 2), before.size());
  int drawn = 0;
  for (size_t i = 0; i < before.size(); i += 2) drawn += (before[i] | before[i + 1]) != 0;
  ASSERT_GT(drawn, 320 * 80) << "the frame shows the graphs";
  const size_t logBefore = Log().size();

  // Alt-Tab: the focus goes, the display is lost; ProcessMessage holds the
  // game until the focus comes back.
  display->deviceLost = true;
  win->Push(WindowEventKind::Activate, 0);
  std::thread activator([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    win->Push(WindowEventKind::Activate, 1);
  });
  const int result = ProcessMessage();
  activator.join();
  ASSERT_EQ(0, result);
  EXPECT_EQ(0, Runtime().displayLostFlag);
  for (int h : {sky, road, car, glow, sign}) EXPECT_NE(nullptr, GraphFromHandle(h)) << "the handles stay valid";

  const std::string log = Log().substr(logBefore);
  EXPECT_TRUE(LinesInOrder(log, {"DirectDraw オブジェクトの取得を行います....  成功\r\n"_sjis, "グラフィックを復帰します\r\n"_sjis}));
  for (const char* file : {"sky.bmp", "road.bmp", "car.bmp", "glow.bmp"}) {
    EXPECT_GE(Count(log, std::string(" ファイル:"_sjis) + file + " をロードします"_sjis), 1u) << file << " not decoded again:\n" << log;
  }
  EXPECT_EQ(0u, Count(log, "がロードできませんでした"_sjis)) << log;

  const std::vector<uint8_t> after = frame();
  ASSERT_EQ(before.size(), after.size());
  size_t differing = 0, first = before.size();
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(0u, differing) << "first at pixel (" << (first / 2) % 320 << ", " << first / 640 << ")";
  EXPECT_EQ(320, display->lastPicture.width);
}

}  // namespace

namespace {

// A new screen size after start-up: the window follows it (scaled in window
// mode, the unscaled screen at the origin in full screen).
TEST_F(LibraryScreenTest, TheWindowFollowsANewScreenSize) {
  struct Case {
    int windowed;
    double scale;
    int clientWidth, clientHeight;
  } cases[] = {{1, 1.0, 640, 480}, {1, 2.0, 1280, 960}, {0, 2.0, 640, 480}};
  for (const Case& c : cases) {
    SetWindowScale(c.scale);
    ChangeWindowMode(c.windowed);
    ASSERT_EQ(0, SetScreenMode(320, 240, 16, 60));
    ASSERT_EQ(0, LibInit());
    SetScreenMode(640, 480, 16, 60);  // -1 in window mode: the desktop's 32 bits stay
    const platform::WindowRect client = win->GetClientRect();
    EXPECT_EQ(c.clientWidth, client.Width()) << "window " << c.windowed << " scale " << c.scale;
    EXPECT_EQ(c.clientHeight, client.Height()) << "window " << c.windowed << " scale " << c.scale;
    EXPECT_EQ(c.clientWidth, Runtime().clientWidth);
    if (!c.windowed) {
      EXPECT_EQ(0, client.left);
      EXPECT_EQ(0, client.top);
    }
    LibEnd();
  }
}

}  // namespace

namespace {

// The end of a mode change handles the messages waiting by then.
TEST_F(LibraryScreenTest, AModeChangeEndsByHandlingTheWaitingMessages) {
  StartFullScreen();
  win->Push(WindowEventKind::Close);
  EXPECT_EQ(0, SetScreenMode(640, 480, 16, 60));
  EXPECT_EQ(0u, win->Pending());
  EXPECT_EQ(1, Runtime().endFlag.load()) << "the close was handled inside the change";
}

}  // namespace
