// LibInit and LibEnd on the fake platform: the log they write, the 24-bit
// refusal, the log switch, running twice, and what is left allocated.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "core/system_info.h"
#include "font_text.h"
#include "library_fixture.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using StartupTest = LibraryTest;

int RunGameSequence() {
  SetMainWindowTitle("Zumbat");
  SetWindowIconId(101);
  SetVSyncWait(0);
  SetScreenMode(320, 240, 16, 60);
  ChangeWindowMode(1);
  SetWindowScale(2.0);
  return LibInit();
}

// What a program sees of a start and a stop: LibInit gives 0 with the window
// open at the size, title and icon asked for, and the library answering calls;
// LibEnd gives 0 with the window gone and the library refusing calls. The log
// they leave is Shift-JIS text, each line stamped and ended in CR LF, opens
// with the system's description, names no failure and closes with a dump that
// finds nothing left allocated.
TEST_F(StartupTest, StartAndStopAsAProgramSeesThem) {
  ASSERT_EQ(RunGameSequence(), 0) << Log();
  EXPECT_TRUE(win->exists);
  EXPECT_EQ(win->GetClientRect().Width(), 640);
  EXPECT_EQ(win->GetClientRect().Height(), 480);
  EXPECT_EQ(win->title, "Zumbat");
  EXPECT_EQ(win->iconId, 101);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(LibEnd(), 0);
  EXPECT_FALSE(win->exists);
  EXPECT_EQ(ProcessMessage(), -1);

  const std::string raw = RawLog();
  const std::string log = testsupport::WithoutStamps(raw);
  EXPECT_NE(raw.find("\x82\x62\x82\x6e\x82\x6c"), std::string::npos) << "no Shift-JIS ＣＯＭ";
  EXPECT_TRUE(LinesInOrder(log, {"システムの情報を出力します\r\n"_sjis, "\tゲームライブラリ Ver1.00\r\n"_sjis}));
  EXPECT_EQ(log.find("失敗"_sjis), std::string::npos) << log;
  const std::string emptyDump = "\r\nAlloc memory dump\r\n\tTotal size:0(0.000kb)  Alloc num:0\r\n\r\n";
  EXPECT_TRUE(log.size() >= emptyDump.size() && log.compare(log.size() - emptyDump.size(), emptyDump.size(), emptyDump) == 0)
      << log;
  // Every line starts with a stamp or continues an indented block, and ends in CR LF.
  const std::regex line("(\\d+:)?[^\r\n]*\r\n");
  std::string rest = raw;
  std::smatch m;
  while (!rest.empty() && std::regex_search(rest, m, line, std::regex_constants::match_continuous)) rest = m.suffix();
  EXPECT_EQ(rest, "") << "not CR LF terminated";
}

TEST_F(StartupTest, SwitchedOffLogWritesNoFileAndNothingToStderr) {
  testsupport::TempDir fresh;
  sys->directory = fresh.path();
  sys->debugOutputHeard = true;
  SetAppLogEnabled(0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGameSequence(), 0);
  LibEnd();
  const std::string seen = ::testing::internal::GetCapturedStderr();
  SetAppLogEnabled(1);
  EXPECT_FALSE(testsupport::FileExists(fresh.File(kLogFileName)));
  EXPECT_EQ(seen, "");
}

// The processor clock (100 ms of waiting), the timer check and the timing of
// the present method serve only the log: with it off, start-up runs none of
// them and is that much shorter on the virtual clock.
TEST_F(StartupTest, MeasurementsForTheLogAloneAreSkippedWithTheLogOff) {
  struct Run {
    uint64_t elapsedUs;
    uint64_t clockHz;
  };
  auto run = [this](bool logOn) {
    SetUp();
    SetAppLogEnabled(logOn ? 1 : 0);
    const uint64_t start = sys->nowUs;
    EXPECT_EQ(RunGameSequence(), 0);
    const Run seen{sys->nowUs - start, Facts().cpuClockHz};
    LibEnd();
    Facts() = SystemFacts();
    SetAppLogEnabled(1);
    TearDown();
    return seen;
  };
  const Run on = run(true);
  const Run off = run(false);
  EXPECT_EQ(on.clockHz, 3000000000u);
  EXPECT_EQ(off.clockHz, 0u);
  // Every clock read moves the virtual clock a little: the 100 ms less a few reads.
  EXPECT_GE(on.elapsedUs, off.elapsedUs + 95000) << "log on " << on.elapsedUs << " us, off " << off.elapsedUs << " us";
}

TEST_F(StartupTest, TwentyFourBitsAreRefusedBeforeAnythingIsCreated) {
  struct Case {
    int desktopBits, windowMode, screenBits;
    bool refused;
  } const cases[] = {
      {24, 1, 16, true}, {24, 0, 16, false}, {32, 1, 24, true}, {32, 0, 24, true}, {32, 1, 16, false},
  };
  const std::string refusal = "ゲームライブラリは２４ビットカラーモードに対応していません\r\n"_sjis;
  for (const Case& c : cases) {
    SetUp();
    win->desktop.bitsPerPixel = c.desktopBits;
    SetScreenMode(320, 240, c.screenBits, 60);
    Runtime().windowMode = c.windowMode;
    const int result = LibInit();
    const std::string log = Log();
    if (c.refused) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(log, refusal) << c.desktopBits << "/" << c.windowMode << "/" << c.screenBits;
      EXPECT_EQ(win->createCount, 0);
    } else {
      EXPECT_EQ(log.find(refusal), std::string::npos);
      EXPECT_EQ(win->createCount, 1);
    }
    TearDown();
  }
}

TEST_F(StartupTest, SecondInstanceIsRefused) {
  sys->anotherInstance = true;
  EXPECT_EQ(LibInit(), -1);
  EXPECT_TRUE(LinesInOrder(Log(), {"ソフトの二重起動検査... 二重起動されています、ソフトを終了します\r\n"_sjis}));
  EXPECT_EQ(win->createCount, 0);
  EXPECT_EQ(LibEnd(), 0);
}

TEST_F(StartupTest, SecondLibEndOnlyDumpsAgain) {
  ASSERT_EQ(RunGameSequence(), 0);
  LibEnd();
  const size_t firstEnd = RawLog().size();
  EXPECT_EQ(LibEnd(), 0);
  const std::string tail = testsupport::WithoutStamps(RawLog().substr(firstEnd));
  const std::regex dumpOnly("\r\nAlloc memory dump\r\n(\tsize:[^\r\n]*\r\n)*\tTotal size:[^\r\n]*\r\n\r\n");
  EXPECT_TRUE(std::regex_match(tail, dumpOnly)) << tail;
}

TEST_F(StartupTest, LibInitRunsAgainAfterLibEndWithTheSameOptions) {
  ASSERT_EQ(RunGameSequence(), 0);
  LibEnd();
  ASSERT_EQ(LibInit(), 0) << Log();
  EXPECT_EQ(win->createCount, 2);
  EXPECT_EQ(win->title, "Zumbat");
  EXPECT_EQ(win->GetClientRect().Width(), 640) << "scale 2.0 kept";
  EXPECT_EQ(ProcessMessage(), 0);
  LibEnd();
}

TEST_F(StartupTest, LibInitTwiceFailsAndShutsTheLibraryDown) {
  ASSERT_EQ(RunGameSequence(), 0) << Log();
  EXPECT_EQ(LibInit(), -1);
  EXPECT_FALSE(win->exists);
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(StartupTest, FatalExitLogsShutsDownAndEndsWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the message thread must not be forked away
  // The child runs this test again from the start: it writes into our directory.
  setenv("GAMELIB_FATAL_LOG_DIR", dir.path().c_str(), 0);
  EXPECT_EXIT(
      {
        std::filesystem::remove_all(dir.path());
        sys->directory = std::getenv("GAMELIB_FATAL_LOG_DIR");
        RunGameSequence();
        gamelib::FatalExitFormat(gamelib::font_text::kTooManyFonts, 7);
      },
      ::testing::ExitedWithCode(255), "");
  unsetenv("GAMELIB_FATAL_LOG_DIR");
  EXPECT_TRUE(LinesInOrder(Log(), {"作成できるフォントハンドル数 7 の限界を超えました\r\n"_sjis, "Alloc memory dump\r\n"}));
  const std::string log = Log();
  EXPECT_EQ(log.find("ウインドウを閉じようとしています"_sjis), log.rfind("ウインドウを閉じようとしています"_sjis)) << log;
}

TEST_F(StartupTest, FullScreenStartUpBringsTheWindowToTheFront) {
  SetScreenMode(320, 240, 16, 60);
  ASSERT_EQ(LibInit(), 0) << Log();
  EXPECT_TRUE(win->topmost);
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_FALSE(win->topmost);
}

// Another thread keeps calling while the main thread shuts the library down:
// nothing crashes or hangs, and once LibEnd has returned the caller sees the
// shut-down library.
TEST_F(StartupTest, LibEndWhileAnotherThreadKeepsCalling) {
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(RunGameSequence(), 0) << "round " << round << "\n" << Log();
    std::atomic<bool> stop{false}, ended{false}, done{false};
    std::atomic<int> callsAfterEnd{0}, wrongAfterEnd{0};
    std::thread caller([&] {
      while (!stop) {
        const bool after = ended;
        const int result = ProcessMessage();
        GetTickCountMs(0);
        if (after) {
          ++callsAfterEnd;
          if (result != -1) ++wrongAfterEnd;
        }
      }
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(LibEnd(), 0);
    ended = true;
    while (callsAfterEnd < 3 && !done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    for (int i = 0; i < 10000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!done) {
      std::fprintf(stderr, "round %d: the calling thread hangs in the library\n", round);
      std::_Exit(1);
    }
    caller.join();
    EXPECT_EQ(wrongAfterEnd, 0) << "round " << round << ": ProcessMessage after LibEnd did not return -1";
    EXPECT_EQ(InspectLibraryLock().held, 0);
  }
}

// A program that returns from main without LibEnd ends normally.
TEST_F(StartupTest, ReturningFromMainWithoutLibEndEndsNormally) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (RunGameSequence() != 0) std::_Exit(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The core's own sources, as their names are stored in block headers.
bool FromCore(const std::string& file) {
  static const char* const kSources[] = {"log.cpp", "alloc.cpp", "startup.cpp", "system_info.cpp",
                                         "window_setup.cpp", "window_mode.cpp", "window_proc.cpp", "message.cpp"};
  for (const char* source : kSources) {
    const std::string path = std::string("/gamelib/src/core/") + source;
    if (file.size() <= path.size() && path.compare(path.size() - file.size(), file.size(), file) == 0) return true;
  }
  return false;
}

TEST_F(StartupTest, DumpAfterCleanShutdownListsNoCoreBlock) {
  ASSERT_EQ(RunGameSequence(), 0);
  LibEnd();
  const std::string log = Log();
  const size_t dump = log.rfind("Alloc memory dump");
  ASSERT_NE(dump, std::string::npos);
  const std::regex block("\tsize:\\d+\\([0-9.]+kb\\)  file:([^ ]*)  line:");
  for (std::sregex_iterator it(log.begin() + dump, log.end(), block), end; it != end; ++it) {
    EXPECT_FALSE(FromCore((*it)[1].str())) << "left allocated: " << it->str();
  }
}

}  // namespace
