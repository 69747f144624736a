// The window's operations once the library runs: the calls that hold the
// program while its window is inactive, in a window as in full screen, and
// the restyling that a new window scale logs in either mode.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "contract_fixture.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using WindowContractTest = ContractTest;

// With activeFlag at 0, each call must block until another thread pushes an Activate event 100 ms
// later, and then return 0.
TEST_F(WindowContractTest, AnInactiveWindowHoldsTheCallsThatWaitForIt) {
  Start();
  WritePicture("pic.bmp", 4, 4, {1, 2, 3});
  struct Row {
    const char* call;
    std::function<int()> run;
  } const rows[] = {
      {"ProcessMessage", [] { return ProcessMessage(); }},
      {"IsKeyPressed", [] { return IsKeyPressed(0x01); }},
      {"GetPadState", [] { return GetPadState(InputPad1 | InputKeyboard); }},
      {"PresentScreen", [] { return PresentScreen(); }},
      {"SetDrawTarget", [] { return SetDrawTarget(DRAW_TARGET_BACK); }},
      {"SetBlendMode", [] { return SetBlendMode(BlendAdd, 100) + SetBlendMode(BlendNone, 0); }},
      {"DrawRectangle", [] { return DrawRectangle(0, 0, 4, 4, 0, 1); }},
      {"LoadImageFile", [] { return LoadImageFile("pic.bmp") == -1 ? -1 : 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    Runtime().activeFlag = 0;  // the player went to another program
    // The flag is set before the push, so it can only be true here if the call waited at least
    // until that moment.
    std::atomic<bool> activated{false};
    std::thread player([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      activated = true;
      win->Push(platform::WindowEventKind::Activate, 1);
    });
    const int result = row.run();
    // It is read before join, because after join it would always be true.
    const bool heldUntilActivated = activated;
    player.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(heldUntilActivated);
  }
}

// Each row sets the window mode, starts the library and then sets a scale, expecting exactly the
// log shown. A scale of 1.0 logs nothing in either mode, while 2.0 and 0.0 restyle.
TEST_F(WindowContractTest, ANewScaleRestylesTheWindowOfEitherMode) {
  const std::string toWindow = "ウインドウスタイルをウインドウモード用に変更します... 完了\r\n"_sjis;
  const std::string toFullScreen = "ウインドウスタイルをフルスクリーンモード用に変更します... 完了\r\n"_sjis;
  struct Row {
    int windowed;
    double rate;
    std::string logged;
  } const rows[] = {
      {1, 2.0, toWindow}, {0, 2.0, toFullScreen}, {1, 1.0, ""}, {1, 0.0, toWindow}, {0, 1.0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.windowed) + " " + std::to_string(row.rate));
    SetUp();
    // The mode is chosen before LibInit, so the library starts in that mode.
    ASSERT_EQ(ChangeWindowMode(row.windowed), 0);
    ASSERT_EQ(LibInit(), 0) << Log();
    ForgetLog();
    EXPECT_EQ(SetWindowScale(row.rate), 0);
    EXPECT_EQ(Log(), row.logged);
    TearDown();
  }
}

}  // namespace
