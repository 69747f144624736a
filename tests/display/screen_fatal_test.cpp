// The screen device's fatal stops: the message goes to the log (and its copy
// on stderr, for a listening debugger), the library shuts down and the process
// ends with exit code -1.
#include <functional>

#include "../core/library_fixture.h"
#include "fake_display.h"
#include "platform/services.h"

namespace {

using ScreenFatalTest = LibraryTest;

platform::FakeDisplay& Display() { return *static_cast<platform::FakeDisplay*>(platform::Installed<platform::Display>()); }

bool Refuse(int, int, int, int) { return false; }

TEST_F(ScreenFatalTest, UnrecoverableScreenStatesEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the message thread must not be forked away
  sys->debugOutputHeard = true;
  struct Case {
    const char* name;
    std::function<void()> run;
    const char8_t* stderrPattern;  // the log's copy on stderr: UTF-8, LF
  } cases[] = {
      {"no display object",
       [] {
         Display().failOpen = true;
         LibInit();
       },
       u8"DirectDrawオブジェクトの作成に失敗しました\n"},
      {"a window larger than the desktop",
       [] {
         gamelib::Runtime().windowMode = 1;
         SetScreenMode(320, 240, 16, 60);
         Display().desktop.width = 300;
         LibInit();
       },
       u8"デスクトップ画面のサイズが足りません、ソフトを終了します\n"},
      {"no full-screen mode at start-up, not even 640 x 480 x 16",
       [] {
         Display().accept = Refuse;
         LibInit();
       },
       u8"予期せぬ画面モード変更不能現象が起きました\n"},
      {"no full-screen mode for a later change",
       [] {
         if (LibInit() != 0) return;
         Display().accept = Refuse;
         SetScreenMode(400, 300, 16, 60);
       },
       u8"予期せぬ画面モード変更不能現象が起きました2\n"},
      {"the lost full-screen mode cannot be entered again",
       [] {
         if (LibInit() != 0) return;
         Display().accept = Refuse;
         gamelib::Runtime().displayLostFlag = 1;
         auto* win = static_cast<platform::FakeWindow*>(platform::Installed<platform::Window>());
         win->Push(platform::WindowEventKind::Activate, 0);
         win->Push(platform::WindowEventKind::Activate, 1);
         ProcessMessage();
       },
       u8"予期せぬ画面モード変更不能現象が起きました\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          c.run();
          std::exit(0);  // not reached when the stop works
        },
        ::testing::ExitedWithCode(255), reinterpret_cast<const char*>(c.stderrPattern))
        << c.name;
  }
}

}  // namespace
