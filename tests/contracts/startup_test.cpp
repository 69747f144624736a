// LibInit's refusals, each with its log line and a library left down that
// starts at the next try; the steps LibInit and LibEnd log, in their order.
#include <functional>

#include "contract_fixture.h"
#include "fake_input.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using StartupContractTest = ContractTest;

// The cast relies on the installed Input service being the fake, just as the fixture's casts of
// Display, Audio and Glyphs do.
platform::FakeInput& InputService() {
  return *static_cast<platform::FakeInput*>(platform::Installed<platform::Input>());
}

// Each row switches one fault on and expects LibInit to return -1 and log its line, with no window
// and no open display left. It then switches the fault off and expects the next LibInit to start a
// running library.
TEST_F(StartupContractTest, RefusalsLeaveTheLibraryDownAndReadyForAnotherTry) {
  using platform::Device;
  using platform::DeviceStep;
  struct Row {
    const char* refusal;
    std::function<void(bool)> fault;  // on, then off again
    std::string logged;
  } const rows[] = {
      {"another copy of the program runs", [this](bool on) { sys->anotherInstance = on; },
       "ソフトの二重起動検査... 二重起動されています、ソフトを終了します\r\n"_sjis},
      {"a 24-bit desktop under a window",
       [this](bool on) {
         // Window mode is set so that the window takes the desktop's depth; 24 bits there are
         // refused, and off goes back to 32.
         Runtime().windowMode = 1;
         win->desktop.bitsPerPixel = on ? 24 : 32;
       },
       "ゲームライブラリは２４ビットカラーモードに対応していません\r\n"_sjis},
      {"24 bits asked for", [](bool on) { SetScreenMode(320, 240, on ? 24 : 16, 60); },
       "ゲームライブラリは２４ビットカラーモードに対応していません\r\n"_sjis},
      {"the window class", [this](bool on) { win->failRegister = on; },
       "ウインドウクラスの登録に失敗しました\r\n"_sjis},
      {"the window", [this](bool on) { win->failCreate = on; }, "ウインドウの作成に失敗しました\r\n"_sjis},
      {"the input system",
       [](bool on) {
         // The set is cleared first, so "on" leaves exactly one failing step and "off" leaves
         // none.
         InputService().failing.clear();
         if (on) InputService().failing.insert({Device::System, DeviceStep::CreateObject});
       },
       "DirectInputオブジェクトの取得中... 取得に失敗\r\n"_sjis},
      {"LibInit while the library runs",
       [this](bool on) {
         // The loop's own LibInit is then the second one. The row expects that refused call to
         // shut COM and leave the library down, so "off" has nothing to undo before the retry.
         if (on) {
           ASSERT_EQ(LibInit(), 0) << Log();
         }
       },
       "ＣＯＭを終了... 完了\r\n"_sjis},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.refusal);
    // SetUp is run again for each row, so every row starts from fresh state in a fresh folder.
    SetUp();
    row.fault(true);
    EXPECT_EQ(LibInit(), -1);
    // LinesInOrder only needs the line to appear somewhere in the log, not to be all of it.
    EXPECT_TRUE(LinesInOrder(Log(), {row.logged}));
    EXPECT_FALSE(win->exists) << "the library is down again";
    EXPECT_FALSE(display->open);
    row.fault(false);
    EXPECT_EQ(LibInit(), 0) << Log();
    // ProcessMessage returning 0 shows that the retried start left a working window.
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_TRUE(win->exists);
    TearDown();
  }
}

// The second LibInit starts the log anew before it finds the library running.
TEST_F(StartupContractTest, LibInitWhileRunningStartsTheLogAnew) {
  ASSERT_EQ(LibInit(), 0) << Log();
  // If the start line is found at offset 0 and nowhere after it, the refused second call truncated
  // the log rather than appending to it.
  ASSERT_EQ(LibInit(), -1);
  const std::string log = Log();
  const std::string start = "システムの情報を出力します\r\n"_sjis;
  EXPECT_EQ(log.find(start), 0u) << log;
  EXPECT_EQ(log.find(start, 1), std::string::npos) << log;
}

// The lines the reference names for LibInit and LibEnd, in the order written.
TEST_F(StartupContractTest, StartAndEndLogTheirStepsInOrder) {
  ASSERT_EQ(LibInit(), 0) << Log();
  EXPECT_TRUE(LinesInOrder(
      Log(), {"システムの情報を出力します\r\n"_sjis, "ソフトの二重起動検査... "_sjis,
              "ウインドウクラスを登録します... "_sjis, "タイマーの精度を検査します\r\n"_sjis,
              "DirectInput関係初期化処理\r\n"_sjis, "DirectSound の初期化を行います\r\n"_sjis,
              "画面モード変更処理を開始します\r\n"_sjis, "グラフィック管理系の初期化を行います\r\n"_sjis}));
  // The log is emptied first, so only LibEnd's lines are checked against the second list.
  ForgetLog();
  ASSERT_EQ(LibEnd(), 0);
  EXPECT_TRUE(LinesInOrder(
      Log(), {"グラフィック管理系の終了処理は正常に終了しました\r\n"_sjis, "ウインドウを閉じようとしています\r\n"_sjis,
              "ＣＯＭを終了... 完了\r\n"_sjis, "Alloc memory dump\r\n", "\tTotal size:"}));
}

}  // namespace
