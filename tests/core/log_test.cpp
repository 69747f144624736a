// AppLog.txt: stamps, indentation, line-feed conversion, open lines, the
// formatted variant's limit, the switch, the copy on stderr for whoever
// listens, and all of these in UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "core/text_choice.h"
#include "lib/fake_platform.h"
#include "fake_system.h"
#include "lib/log_capture.h"
#include "sjis_literal.h"
#include "workers.h"

using namespace gamelib;
using testsupport::ReadFileBytes;

namespace {

// A text as the tables define it, the same in each language and encoding.
constexpr Message kValue = {{"%s %d", "%s %d"}, {"%s %d", "%s %d"}};
// Used where one argument is the whole line, so the formatted length equals that argument's own
// length.
constexpr Message kString = {{"%s", "%s"}, {"%s", "%s"}};
// One that differs by language and encoding, as a table text does.
constexpr Message kChosen = {{"ja-sjis %d", "ja-utf8 %d"}, {"en-sjis %d", "en-utf8 %d"}};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = testsupport::InstallFakePlatform();
    // A step of 0 makes every clock read return the same time, so only Advance moves the stamps.
    // The 5000 ms added before preparing shows that stamps count from preparation, not from the
    // clock's start.
    clock().stepUsPerRead = 0;
    clock().Advance(5000);
    testsupport::PrepareTestLog(dir_.path());
  }
  void TearDown() override {
    // Puts back Shift-JIS and Japanese, the choices assumed by the other tests' expected CR LF
    // endings and texts.
    DoSetTextEncoding(TEXT_ENCODING_SHIFT_JIS);
    DoSetMessageLanguage(MESSAGE_LANGUAGE_JAPANESE);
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
  // Stamps and tabs go only at the start of a line. In the open-line case the second piece, 7 ms
  // later, joins the line stamped 0. Two indents then one unindent give two tabs, then one.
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
    // Each case starts from a fresh log, so the file is empty and the stamps restart at 0.
    testsupport::PrepareTestLog(dir_.path());
    for (const Step& s : c.steps) {
      if (s.indent > 0) LogIndent();
      if (s.indent < 0) LogUnindent();
      clock().Advance(s.advanceMs);
      if (!s.text.empty()) {
        EXPECT_EQ(LogData(s.text.c_str()), -1);
      }
    }
    EXPECT_EQ(Log(), c.expected) << c.name;
  }
}

TEST_F(LogTest, LongTextIsWrittenWhole) {
  std::string text;
  // Three hundred characters still come out as one text under one stamp, with each LF turned into
  // CR LF.
  for (int i = 0; i < 30; ++i) text += "123456789\n";  // 300 characters
  LogData(text.c_str());
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "123456789\r\n";
  EXPECT_EQ(Log(), "0:" + expected);
}

TEST_F(LogTest, FormatAppendsALineFeed) {
  EXPECT_EQ(LogFormat(kValue, "value", 42), -1);
  EXPECT_EQ(Log(), "0:value 42\r\n");
}

TEST_F(LogTest, FormatOverflowIsCutSafely) {
  // 1022 characters fit before the appended line feed.
  const std::string ascii(3000, 'a');
  LogFormat(kString, ascii.c_str());
  // The 3000 characters come out as their first 1022, followed by the appended line end.
  EXPECT_EQ(Log(), "0:" + std::string(1022, 'a') + "\r\n");

  // A two-byte character straddling the cut is dropped whole.
  testsupport::PrepareTestLog(dir_.path());
  const std::string kanji = "漢"_sjis;
  ASSERT_EQ(kanji.size(), 2u);
  std::string mixed(1021, 'b');
  // The first two-byte character would take bytes 1022 and 1023, one past the 1022 that fit, so it
  // and every character after it are dropped.
  for (int i = 0; i < 10; ++i) mixed += kanji;
  LogFormat(kString, mixed.c_str());
  EXPECT_EQ(Log(), "0:" + std::string(1021, 'b') + "\r\n");
}

TEST_F(LogTest, PreparingDeletesTheOldLog) {
  LogData("old\n");
  clock().Advance(40);
  // The 40 ms advance before preparing does not show: the next stamp is 0 again.
  testsupport::PrepareTestLog(dir_.path());
  EXPECT_EQ(Log(), "");
  LogData("new\n");
  EXPECT_EQ(Log(), "0:new\r\n");
  // LogDirectory reports the folder given to the last preparation.
  EXPECT_EQ(LogDirectory(), dir_.path());
}

TEST_F(LogTest, CopyOnStderrIsReadableTextWithoutStamps) {
  // With a listener reported, the copy carries the indent tab but no stamp and no carriage return,
  // and it is converted to UTF-8.
  clock().debugOutputHeard = true;
  LogIndent();
  ::testing::internal::CaptureStderr();
  LogData("成功\n"_sjis.c_str());
  const std::string seen = ::testing::internal::GetCapturedStderr();
  LogUnindent();
  EXPECT_EQ(seen, "\t\xE6\x88\x90\xE5\x8A\x9F\n");  // UTF-8, carriage return dropped
}

TEST_F(LogTest, NobodyListeningGetsNoCopyButTheFileKeepsEverything) {
  ::testing::internal::CaptureStderr();
  LogData("quiet\n");
  const std::string seen = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(seen, "");
  EXPECT_EQ(Log(), "0:quiet\r\n");
}

TEST_F(LogTest, SwitchedOffWritesNothingAnywhere) {
  testsupport::TempDir other;
  clock().debugOutputHeard = true;
  SetLogEnabled(false);
  // Preparing while switched off must not create a log in the other folder.
  PrepareLogFile(other.path());
  ::testing::internal::CaptureStderr();
  LogData("hidden\n");
  LogFormat(kValue, "hidden", 1);
  const std::string seen = ::testing::internal::GetCapturedStderr();
  SetLogEnabled(true);
  EXPECT_FALSE(testsupport::FileExists(other.File(kLogFileName)));
  EXPECT_EQ(seen, "");
}

TEST_F(LogTest, EachTextIsWrittenInTheChosenLanguageAndEncoding) {
  const struct {
    int language, encoding;
    std::string expected;
  } cases[] = {
      {MESSAGE_LANGUAGE_JAPANESE, TEXT_ENCODING_SHIFT_JIS, "0:ja-sjis 1\r\n"},
      {MESSAGE_LANGUAGE_JAPANESE, TEXT_ENCODING_UTF8, "0:ja-utf8 1\n"},
      {MESSAGE_LANGUAGE_ENGLISH, TEXT_ENCODING_SHIFT_JIS, "0:en-sjis 1\r\n"},
      {MESSAGE_LANGUAGE_ENGLISH, TEXT_ENCODING_UTF8, "0:en-utf8 1\n"},
  };
  for (const auto& c : cases) {
    // The language picks the text, and the encoding picks both its bytes and the line end: LF
    // alone in UTF-8, CR LF in Shift-JIS.
    ASSERT_EQ(DoSetMessageLanguage(c.language), 0);
    ASSERT_EQ(DoSetTextEncoding(c.encoding), 0);
    testsupport::PrepareTestLog(dir_.path());
    LogFormat(kChosen, 1);
    EXPECT_EQ(Log(), c.expected) << c.language << " " << c.encoding;
  }
}

TEST_F(LogTest, Utf8EndsLinesInLineFeedsAlone) {
  ASSERT_EQ(DoSetTextEncoding(TEXT_ENCODING_UTF8), 0);
  // In UTF-8 only a CR directly before an LF is removed. Every other byte, multi-byte characters
  // included, passes as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc\n", "0:abc\n"},
      {"a\r\nb\n", "0:a\nb\n"},  // a text's own CR LF loses its CR
      {"a\n\nb\n", "0:a\n\nb\n"},
      {"lone\rcr\n", "0:lone\rcr\n"},  // a CR not before a line feed is data
      {"café — €5\n", "0:café — €5\n"},
  };
  for (const auto& [text, expected] : cases) {
    testsupport::PrepareTestLog(dir_.path());
    LogData(text.c_str());
    EXPECT_EQ(Log(), expected) << text;
  }
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "12345678\r\n";  // 300 characters: the long path
  testsupport::PrepareTestLog(dir_.path());
  // The long text goes through the same CR removal, so each CR LF becomes LF.
  LogData(longText.c_str());
  std::string expected = "0:";
  for (int i = 0; i < 30; ++i) expected += "12345678\n";
  EXPECT_EQ(Log(), expected);
}

TEST_F(LogTest, Utf8FormatOverflowIsCutBetweenCharacters) {
  ASSERT_EQ(DoSetTextEncoding(TEXT_ENCODING_UTF8), 0);
  for (const std::string character : {"é", "日", "€", "😀"}) {  // two, three, three and four bytes
    for (size_t pad = 1019; pad <= 1022; ++pad) {
      testsupport::PrepareTestLog(dir_.path());
      std::string text(pad, 'b');
      for (int i = 0; i < 4; ++i) text += character;
      LogFormat(kString, text.c_str());
      // 1022 bytes fit: as many whole characters as do, never a part of one.
      const size_t whole = (1022 - pad) / character.size();
      std::string expected = "0:" + std::string(pad, 'b');
      for (size_t i = 0; i < whole && i < 4; ++i) expected += character;
      EXPECT_EQ(Log(), expected + "\n") << character << " after " << pad;
    }
  }
}

TEST_F(LogTest, Utf8CopyOnStderrIsTheTextAsItIs) {
  ASSERT_EQ(DoSetTextEncoding(TEXT_ENCODING_UTF8), 0);
  clock().debugOutputHeard = true;
  ::testing::internal::CaptureStderr();
  LogData("成功 é\r\n");
  const std::string seen = ::testing::internal::GetCapturedStderr();
  // The copy on stderr is the text itself, except that CR LF becomes LF.
  EXPECT_EQ(seen, "成功 é\n");
}

}  // namespace
