// AppLog.txt: stamps, indentation, line-feed conversion, open lines, the
// formatted variant's limit, the switch, and the copy on stderr for whoever
// listens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "lib/fake_platform.h"
#include "fake_system.h"
#include "lib/log_capture.h"
#include "sjis_literal.h"

using namespace gamelib;
using testsupport::ReadFileBytes;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = testsupport::InstallFakePlatform();
    clock().stepUsPerRead = 0;
    clock().Advance(5000);
    testsupport::PrepareTestLog(dir_.path());
  }
  platform::FakeSystem& clock() { return *static_cast<platform::FakeSystem*>(services_.system); }
  std::string Log() { return ReadFileBytes(dir_.File(kLogFileName)); }

  testsupport::TempDir dir_;
  platform::ServiceSet services_;
};

// One step of a script: indentation change, clock advance, then the text.
struct Step {
  int indent;     // +1 LogIndent, -1 LogUnindent, 0 nothing
  uint32_t advanceMs;
  std::string text;
};

struct ScriptCase {
  const char* name;
  std::vector<Step> steps;
  std::string expected;
};

TEST_F(LogTest, WritesStampsTabsAndCarriageReturnsAsScripted) {
  const std::vector<ScriptCase> cases = {
      {"plain line", {{0, 0, "abc\n"}}, "0:abc\r\n"},
      {"carriage return kept", {{0, 0, "a\r\nb\n"}}, "0:a\r\nb\r\n"},
      {"lone line feeds converted", {{0, 0, "a\n\nb\n"}}, "0:a\r\n\r\nb\r\n"},
      {"open line continued", {{0, 0, "first "}, {0, 7, "second\n"}}, "0:first second\r\n"},
      {"stamp counts from preparation", {{0, 25, "x\n"}, {0, 1000, "y\n"}}, "25:x\r\n1025:y\r\n"},
      {"indented by tabs", {{1, 0, ""}, {1, 0, "in\n"}, {-1, 0, "out\n"}}, "0:\t\tin\r\n0:\tout\r\n"},
      {"unindent stops at zero", {{-1, 0, ""}, {-1, 0, "z\n"}, {1, 0, "w\n"}}, "0:z\r\n0:\tw\r\n"},
      {"no tabs inside an open line", {{1, 0, "a"}, {0, 0, "b\n"}}, "0:\tab\r\n"},
      {"Shift-JIS passes unchanged", {{0, 0, "成功しました\n"_sjis}}, std::string("0:") + "成功しました"_sjis + "\r\n"},
  };
  for (const ScriptCase& c : cases) {
    testsupport::PrepareTestLog(dir_.path());
    for (const Step& s : c.steps) {
      if (s.indent > 0) LogIndent();
      if (s.indent < 0) LogUnindent();
      clock().Advance(s.advanceMs);
      if (!s.text.empty()) {
        EXPECT_EQ(LogText(s.text.c_str()), -1);
      }
    }
    EXPECT_EQ(Log(), c.expected) << c.name;
  }
}

TEST_F(LogTest, LongTextIsWrittenWhole) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "123456789\n";  // 300 characters
  LogText(text.c_str());
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "123456789\r\n";
  EXPECT_EQ(Log(), "0:" + expected);
}

TEST_F(LogTest, FormatAppendsALineFeed) {
  EXPECT_EQ(LogFormat("%s %d", "value", 42), -1);
  EXPECT_EQ(Log(), "0:value 42\r\n");
}

TEST_F(LogTest, FormatOverflowIsCutSafely) {
  // 1022 characters fit before the appended line feed.
  const std::string ascii(3000, 'a');
  LogFormat("%s", ascii.c_str());
  EXPECT_EQ(Log(), "0:" + std::string(1022, 'a') + "\r\n");

  // A two-byte character straddling the cut is dropped whole.
  testsupport::PrepareTestLog(dir_.path());
  const std::string kanji = "漢"_sjis;
  ASSERT_EQ(kanji.size(), 2u);
  std::string mixed(1021, 'b');
  for (int i = 0; i < 10; ++i) mixed += kanji;
  LogFormat("%s", mixed.c_str());
  EXPECT_EQ(Log(), "0:" + std::string(1021, 'b') + "\r\n");
}

TEST_F(LogTest, PreparingDeletesTheOldLog) {
  LogText("old\n");
  clock().Advance(40);
  testsupport::PrepareTestLog(dir_.path());
  EXPECT_EQ(Log(), "");
  LogText("new\n");
  EXPECT_EQ(Log(), "0:new\r\n");
  EXPECT_EQ(LogDirectory(), dir_.path());
}

TEST_F(LogTest, CopyOnStderrIsReadableTextWithoutStamps) {
  clock().debugOutputHeard = true;
  LogIndent();
  ::testing::internal::CaptureStderr();
  LogText("成功\n"_sjis.c_str());
  const std::string seen = ::testing::internal::GetCapturedStderr();
  LogUnindent();
  EXPECT_EQ(seen, "\t\xE6\x88\x90\xE5\x8A\x9F\n");  // UTF-8, carriage return dropped
}

TEST_F(LogTest, NobodyListeningGetsNoCopyButTheFileKeepsEverything) {
  ::testing::internal::CaptureStderr();
  LogText("quiet\n");
  const std::string seen = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(seen, "");
  EXPECT_EQ(Log(), "0:quiet\r\n");
}

TEST_F(LogTest, SwitchedOffWritesNothingAnywhere) {
  testsupport::TempDir other;
  clock().debugOutputHeard = true;
  SetLogEnabled(false);
  PrepareLogFile(other.path());
  ::testing::internal::CaptureStderr();
  LogText("hidden\n");
  LogFormat("hidden %d", 1);
  const std::string seen = ::testing::internal::GetCapturedStderr();
  SetLogEnabled(true);
  EXPECT_FALSE(testsupport::FileExists(other.File(kLogFileName)));
  EXPECT_EQ(seen, "");
}

}  // namespace
