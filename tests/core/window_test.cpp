// The main window on the fake platform: set-up and teardown, placement,
// the message pump's blocking and ending, the window-mode switch.
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "core/message.h"
#include "library_fixture.h"
#include "sjis_literal.h"

using namespace gamelib;
using platform::WindowEventKind;
using platform::WindowStyle;

namespace {

// The fixture adds a helper that restarts the library and sets up a window at a given scale.
class WindowTest : public LibraryTest {
 protected:
  // A fresh library's window for a 320 x 240 screen at this window scale.
  int SetUpWindowAtScale(double scale) {
    // Calling SetUp again gives each loop case a fresh library; the caller pairs it with TearDown.
    SetUp();
    SetScreenMode(320, 240, 16, 60);
    Runtime().windowMode = 1;
    SetWindowScale(scale);
    return SetUpWindow();
  }
};

// With no title or program identity given, both the window title and the second-copy key are
// "GameLib".
TEST_F(WindowTest, SetUpAndTeardownLogInOrderAndLeaveNothingBehind) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0) << Log();
  EXPECT_TRUE(win->exists && win->shown);
  EXPECT_EQ(win->title, "GameLib");
  EXPECT_EQ(sys->instanceKey, "GameLib");
  EXPECT_TRUE(win->screenSaverInhibited);
  EXPECT_FALSE(win->textInput);
  EXPECT_TRUE(win->cursorShown);
  // The window starts active, and the message thread is still running.
  EXPECT_EQ(Runtime().activeFlag, 1);
  EXPECT_EQ(MainWindow().messageThreadEnded.load(), 0);
  {
    // The teardown needs the library lock; the scope releases it at the block's end.
    LockScope lock;
    TearDownMainWindow();
  }
  EXPECT_FALSE(win->exists);
  EXPECT_FALSE(win->classRegistered);
  EXPECT_TRUE(sys->instanceKey.empty());
  EXPECT_FALSE(win->screenSaverInhibited);
  EXPECT_EQ(MainWindow().messageThreadEnded.load(), 1);
  // The lines must appear in this order. The memory line reports the fake platform's memory
  // totals, and the timer lines come from its counter.
  EXPECT_TRUE(LinesInOrder(Log(), {
      "ソフトの二重起動検査... 二重起動はされていませんでした\r\n"_sjis,
      "メモリ総量:8192.00MB  空きメモリ領域:4096.00MB \r\n"_sjis,
      "ソフトの実行優先レベルを上げました\r\n"_sjis,
      "ウインドウクラスを登録します... 登録に成功しました\r\n"_sjis,
      "ウインドウモード起動用のウインドウを作成します\r\n"_sjis,
      "ＩＭＥを無効にしました\r\n"_sjis,
      "タイマーの精度を検査します\r\n"_sjis,
      "精度結果 更新回数 マルチメディアタイマー："_sjis,
      "パフォーマンスカウンター：60\r\n"_sjis,
      "パフォーマンスカウンターを使用します タイマー分解能 : 1000.000000 KHz \r\n"_sjis,
      "ウインドウスタイルをウインドウモード用に変更します... 完了\r\n"_sjis,
      "ウインドウを閉じようとしています\r\n"_sjis,
      "ウインドウが破棄されようとしています\r\n"_sjis,
      "ソフトを終了する準備が整いました\r\n"_sjis,
  }));
}

// The second-copy key is the program's identity. An empty identity falls back to "GameLib".
TEST_F(WindowTest, SecondCopyCheckIsKeyedOnTheProgramNotOnTheLibrary) {
  struct Case {
    const char* identity;
    const char* key;
  } const cases[] = {
      {"/usr/games/zumbat", "/usr/games/zumbat"},
      {"", "GameLib"},  // a host that cannot tell programs apart
  };
  for (const Case& c : cases) {
    // Each case sets up and tears down a whole library, because a window set-up happens only once
    // per library.
    SetUp();
    sys->programIdentity = c.identity;
    Runtime().windowMode = 1;
    ASSERT_EQ(SetUpWindow(), 0) << Log();
    EXPECT_EQ(sys->instanceKey, c.key);
    TearDown();
  }
}

// Each failure gives -1, raises the end flag and creates no window. It logs its own message, and
// set-up stops before any window-mode line is written.
TEST_F(WindowTest, SetUpFailuresEndWithTheirMessage) {
  struct Case {
    const char* name;
    bool anotherInstance, failRegister, failCreate;
    std::string message;
  } const cases[] = {
      {"second instance", true, false, false, "二重起動されています、ソフトを終了します\r\n"_sjis},
      {"class registration", false, true, false, "ウインドウクラスの登録に失敗しました\r\n"_sjis},
      {"window creation", false, false, true, "ウインドウの作成に失敗しました\r\n"_sjis},
  };
  for (const Case& c : cases) {
    SetUp();
    sys->anotherInstance = c.anotherInstance;
    win->failRegister = c.failRegister;
    win->failCreate = c.failCreate;
    EXPECT_EQ(SetUpWindow(), -1) << c.name;
    EXPECT_EQ(Runtime().endFlag.load(), 1) << c.name;
    EXPECT_EQ(win->createCount, 0) << c.name;
    EXPECT_NE(Log().find(c.message), std::string::npos) << c.name << "\n" << Log();
    EXPECT_EQ(Log().find("ウインドウモード"_sjis), std::string::npos) << c.name;
    TearDown();
  }
}

// Scale 2.0 gives 640 x 480 and 1.5 gives 480 x 360. Scales 1.0, 0.0 and -3.0 all give 320 x 240,
// so a scale of zero or below acts like 1.
TEST_F(WindowTest, ClientAreaIsTheScaledScreenCentredOnTheDesktop) {
  struct Case {
    double scale;
    int width, height;
  } const cases[] = {{2.0, 640, 480}, {1.0, 320, 240}, {0.0, 320, 240}, {-3.0, 320, 240}, {1.5, 480, 360}};
  for (const Case& c : cases) {
    ASSERT_EQ(SetUpWindowAtScale(c.scale), 0);
    const platform::WindowRect client = win->GetClientRect();
    EXPECT_EQ(client.Width(), c.width) << "scale " << c.scale;
    EXPECT_EQ(client.Height(), c.height) << "scale " << c.scale;
    // The framed rectangle around a client area at the origin moves by half
    // the room the 1920 x 1080 desktop leaves.
    const platform::WindowRect w = win->GetWindowRect();
    // For example, a 660-wide framed window sits at (1920 - 660) / 2 = 630, less the frame's left
    // offset.
    EXPECT_EQ(w.left, -win->frame.left + (1920 - w.Width()) / 2) << "scale " << c.scale;
    EXPECT_EQ(w.top, -win->frame.top + (1080 - w.Height()) / 2) << "scale " << c.scale;
    // The runtime's client position and width follow the window's actual client rectangle.
    EXPECT_EQ(Runtime().clientLeft, client.left);
    EXPECT_EQ(Runtime().clientWidth, c.width);
    TearDown();
  }
}

// Whatever the scale, the client area is one a window can have.
TEST_F(WindowTest, AnyScaleGivesAClientAreaAWindowCanHave) {
  // NaN falls back to 1.0, which gives 320 x 240. Infinity and 1e300 are capped at 32767 on each
  // side. 1e-9 gives 320e-9, which is raised to 1, so every size stays between 1 and 32767.
  struct Case {
    double scale;
    int width, height;
  } const cases[] = {{std::numeric_limits<double>::quiet_NaN(), 320, 240},
                     {std::numeric_limits<double>::infinity(), 32767, 32767},
                     {1e300, 32767, 32767},
                     {1e-9, 1, 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(SetUpWindowAtScale(c.scale), 0);
    EXPECT_EQ(win->GetClientRect().Width(), c.width) << "scale " << c.scale;
    EXPECT_EQ(win->GetClientRect().Height(), c.height) << "scale " << c.scale;
    TearDown();
  }
}

TEST_F(WindowTest, ClientAreaNeverStartsLeftOfOrAboveTheDesktop) {
  // On a 600 x 400 desktop, centring a 640-wide client would give (600 - 640) / 2 = -20, so the
  // position is held at 0.
  win->desktop = {600, 400, 32};
  SetScreenMode(320, 240, 16, 60);
  SetWindowScale(2.0);
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  const platform::WindowRect client = win->GetClientRect();
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.Width(), 640);
  EXPECT_EQ(Runtime().clientLeft, 0);
  EXPECT_EQ(Runtime().clientTop, 0);
}

// The window mode is left at its default, which starts full screen. The window sits at the origin
// with the cursor hidden.
TEST_F(WindowTest, FullScreenWindowCoversTheScreenWithTheCursorHidden) {
  SetScreenMode(320, 240, 16, 60);
  SetWindowScale(2.0);
  ASSERT_EQ(SetUpWindow(), 0);
  EXPECT_EQ(win->style, WindowStyle::FullScreen);
  EXPECT_EQ(win->windowRect.left, 0);
  EXPECT_EQ(win->windowRect.top, 0);
  EXPECT_FALSE(win->cursorShown);
  EXPECT_TRUE(LinesInOrder(Log(), {"フルスクリーンモード用のウインドウを作成します\r\n"_sjis, "カーソルを不可視にしました\r\n"_sjis}));
}

TEST_F(WindowTest, ClosedWindowEndsProcessMessageForGood) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  win->Push(WindowEventKind::Close);
  // Once closed, every later call also gives -1, and the window is already gone before teardown.
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_FALSE(win->exists);
  const std::string closing = "ウインドウを閉じようとしています\r\n"_sjis;
  {
    LockScope lock;
    TearDownMainWindow();
  }
  EXPECT_EQ(MainWindow().messageThreadEnded.load(), 1);
  const std::string log = Log();
  // Teardown after a close must not start a second close, so the closing line appears exactly
  // once.
  EXPECT_EQ(log.find(closing), log.rfind(closing)) << "closed twice:\n" << log;
}

TEST_F(WindowTest, InactiveWindowHoldsTheMainThreadUntilActivated) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // An Activate with 0 makes the pump block. The other thread waits 150 ms, records whether the
  // pump is still held, and then sends Activate with 1 to release it.
  win->Push(WindowEventKind::Activate, 0);
  std::atomic<bool> returned{false};
  std::atomic<bool> heldWhileInactive{false};
  std::thread activator([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    heldWhileInactive = !returned;
    win->Push(WindowEventKind::Activate, 1);
  });
  const int result = ProcessMessage();
  returned = true;
  activator.join();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(heldWhileInactive);
  EXPECT_EQ(Runtime().activeFlag, 1);
}

// A Close still ends the pump even while the window is inactive, instead of leaving it blocked.
TEST_F(WindowTest, InactiveWindowStillEndsWhenClosed) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  win->Push(WindowEventKind::Activate, 0);
  win->Push(WindowEventKind::Close);
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(WindowTest, ProcessMessageHandlesAtMostFiveMessagesPerCall) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // Set-up posts events of its own, so they are drained first to start from an empty queue.
  ProcessMessage();  // what the set-up itself posted
  ASSERT_EQ(win->Pending(), 0u);
  // Twelve Paints are queued, and each call handles at most five: 12 becomes 7, then 2.
  for (int i = 0; i < 12; ++i) win->Push(WindowEventKind::Paint);
  ProcessMessage();
  EXPECT_EQ(win->Pending(), 7u);
  ProcessMessage();
  EXPECT_EQ(win->Pending(), 2u);
}

TEST_F(WindowTest, ChangeWindowModeToTheCurrentModeOnlyLogs) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // The log is reset, so only this call's line can be in it. Asking for the current mode changes
  // neither the style nor the position.
  testsupport::PrepareTestLog(dir.path());
  const platform::WindowRect before = win->windowRect;
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(Log(), "ChangeWindowMode実行 \r\n"_sjis);
  EXPECT_EQ(win->style, WindowStyle::Windowed);
  EXPECT_EQ(win->windowRect.left, before.left);
}

TEST_F(WindowTest, ChangeWindowModeRestylesTheWindowBothWays) {
  SetScreenMode(320, 240, 16, 60);
  SetWindowScale(2.0);
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // Full screen uses the unscaled 320 width. Going back to window mode restores the scaled 640,
  // and the cursor follows the mode.
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_EQ(win->style, WindowStyle::FullScreen);
  EXPECT_EQ(win->windowRect.Width(), 320);
  EXPECT_FALSE(win->cursorShown);
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(win->style, WindowStyle::Windowed);
  EXPECT_EQ(win->GetClientRect().Width(), 640);
  EXPECT_TRUE(win->cursorShown);
  EXPECT_TRUE(LinesInOrder(Log(), {
      "ChangeWindowMode実行 \r\n"_sjis,
      "ウインドウモードフラグが倒されました\r\n"_sjis,
      "ウインドウスタイルをフルスクリーンモード用に変更します... 完了\r\n"_sjis,
      "ChangeWindowMode実行 \r\n"_sjis,
      "ウインドウモードフラグが立てられました\r\n"_sjis,
      "ウインドウスタイルをウインドウモード用に変更します... 完了\r\n"_sjis,
  }));
}

TEST_F(WindowTest, ChangeWindowModeBeforeStartUpOnlyRecords) {
  // Before start-up, the call only records the window mode and marks shownBefore; no window is
  // created.
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(Runtime().windowMode, 1);
  EXPECT_EQ(MainWindow().shownBefore, 1);
  EXPECT_EQ(win->createCount, 0);
  EXPECT_TRUE(LinesInOrder(Log(), {"ChangeWindowMode実行 \r\n"_sjis, "ウインドウモードフラグが立てられました\r\n"_sjis}));
}

TEST_F(WindowTest, SettersActOnTheExistingWindow) {
  SetScreenMode(320, 240, 16, 60);
  Runtime().windowMode = 1;
  // The title is given as Shift-JIS, and the window holds the UTF-8 text compared below.
  SetMainWindowTitle("ズンバット"_sjis.c_str());
  SetWindowIconId(101);
  ASSERT_EQ(SetUpWindow(), 0);
  EXPECT_EQ(win->title, "ズンバット");  // the window shows UTF-8
  EXPECT_EQ(win->iconId, 101);
  // After set-up, each setter acts at once: the title and icon change, and SetWindowScale resizes
  // the client area.
  SetMainWindowTitle("次"_sjis.c_str());
  SetWindowIconId(0);
  SetWindowScale(2.0);
  EXPECT_EQ(win->title, "次");
  EXPECT_EQ(win->iconId, 0);
  EXPECT_EQ(win->GetClientRect().Width(), 640);
  EXPECT_EQ(Runtime().clientWidth, 640);
}

TEST_F(WindowTest, DesktopChangeTheScreenCannotFollowClosesTheWindowOnce) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // Two DisplayChange events with 24 bits are queued, and the pump is run up to five times until
  // it gives -1. Both events together post only one Close.
  win->Push(WindowEventKind::DisplayChange, 24);
  win->Push(WindowEventKind::DisplayChange, 24);
  int result = 0;
  for (int i = 0; i < 5 && result == 0; ++i) result = ProcessMessage();
  EXPECT_EQ(result, -1);
  int closes = 0;
  for (WindowEventKind k : win->posted) closes += k == WindowEventKind::Close;
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(LinesInOrder(Log(), {
      "復元関数が登録されていないためか画面が２４ビットカラーに変更されたため終了します\r\n"_sjis,
      "またはスクリーンが小さすぎるためか色ビット数の違いが大きいためか終了します\r\n"_sjis,
      "ウインドウを閉じようとしています\r\n"_sjis,
  }));
}

TEST_F(WindowTest, WaitWhileInactiveReturnsAtOnceUnlessInactive) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // WaitWhileInactive is called with the lock held, just as the drawing and input operations call
  // it.
  LockScope lock;  // the drawing and input operations call it holding the lock
  MainWindow().painting = 1;
  Runtime().activeFlag = 0;
  // It returns at once while painting, even though the window is inactive, and also while the
  // window is active.
  WaitWhileInactive();  // painting: no wait, though inactive
  MainWindow().painting = 0;
  Runtime().activeFlag = 1;
  WaitWhileInactive();
  Runtime().activeFlag = 0;
  // Only the inactive, not-painting case waits. It returns once the Activate with 1 pushed 50 ms
  // later has set the flag.
  std::thread activator([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    win->Push(WindowEventKind::Activate, 1);
  });
  WaitWhileInactive();
  activator.join();
  EXPECT_EQ(Runtime().activeFlag, 1);
}

TEST_F(WindowTest, MovesFollowTheWindowOnlyInWindowMode) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  const int width = Runtime().clientWidth;
  platform::WindowEvent moved;
  moved.kind = WindowEventKind::Move;
  moved.x = 33;
  moved.y = 44;
  {
    LockScope lock;
    // In window mode, a Move event sets the client position to the event's 33, 44 and leaves the
    // width alone.
    WindowProcedure(moved);
  }
  EXPECT_EQ(Runtime().clientLeft, 33);
  EXPECT_EQ(Runtime().clientTop, 44);
  EXPECT_EQ(Runtime().clientWidth, width);

  EXPECT_EQ(ChangeWindowMode(0), 0);
  win->windowRect = {50, 60, 50 + 640, 60 + 480};
  // In full screen, a Moving event puts the window back at 0, 0, wherever its rectangle had been
  // moved.
  moved.kind = WindowEventKind::Moving;
  {
    LockScope lock;
    WindowProcedure(moved);
  }
  EXPECT_EQ(win->windowRect.left, 0) << "a full-screen window stays put";
  EXPECT_EQ(win->windowRect.top, 0);
  EXPECT_EQ(Runtime().clientLeft, 0);
}

// The player resizes or maximises the window: it keeps that size (the display
// fits the picture into it) and the client area follows; the option sizes
// still place it.
TEST_F(WindowTest, AResizedWindowKeepsItsSize) {
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  // Both a plain resize and a maximise keep the new 1004 x 728 window. The client size is that
  // size less the frame on each side, and the client's left edge does not move.
  for (int maximised : {0, 1}) {
    const platform::WindowRect c = win->GetClientRect();
    win->windowRect = {win->windowRect.left, win->windowRect.top, win->windowRect.left + 1004,
                       win->windowRect.top + 728};
    platform::WindowEvent sized;
    sized.kind = WindowEventKind::Size;
    sized.value = maximised;
    {
      LockScope lock;
      WindowProcedure(sized);
    }
    EXPECT_EQ(win->windowRect.Width(), 1004) << "maximised " << maximised << ": not fitted back";
    EXPECT_EQ(Runtime().clientWidth, 1004 - win->frame.left - win->frame.right);
    EXPECT_EQ(Runtime().clientHeight, 728 - win->frame.top - win->frame.bottom);
    EXPECT_EQ(Runtime().clientLeft, c.left);
  }
  // Scale 2.0 then gives a 1280 x 960 client area, twice the default 640 x 480 screen here, in
  // place of the player's size.
  EXPECT_EQ(SetWindowScale(2.0), 0);
  EXPECT_EQ(Runtime().clientWidth, 1280);
  EXPECT_EQ(Runtime().clientHeight, 960);
}

TEST_F(WindowTest, TickCountReadsTheMillisecondTimer) {
  // A step of 0 stops each read from moving the virtual clock. 123456789 us reads as 123456 ms,
  // with the fraction dropped.
  sys->stepUsPerRead = 0;
  sys->nowUs = 123456789;
  EXPECT_EQ(GetTickCountMs(0), 123456u);
}

}  // namespace

// The program's choice of pointer holds in both modes, from before the window
// exists and across mode changes; without one the mode decides.
TEST_F(WindowTest, TheChosenPointerHoldsInBothModes) {
  // Values other than 0 and 1 are refused with -1. The 0 chosen before the window exists then
  // holds through every later mode change and pump call.
  EXPECT_EQ(SetMouseCursorVisible(2), -1);
  EXPECT_EQ(SetMouseCursorVisible(-1), -1);
  EXPECT_EQ(SetMouseCursorVisible(0), 0);
  Runtime().windowMode = 1;
  ASSERT_EQ(SetUpWindow(), 0);
  EXPECT_FALSE(win->cursorShown) << "chosen before the window existed";
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_FALSE(win->cursorShown);
  EXPECT_EQ(SetMouseCursorVisible(1), 0);
  EXPECT_TRUE(win->cursorShown) << "shown in full screen";
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_TRUE(win->cursorShown) << "the message pump keeps the choice";
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(SetMouseCursorVisible(0), 0);
  EXPECT_FALSE(win->cursorShown);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_FALSE(win->cursorShown);
}
