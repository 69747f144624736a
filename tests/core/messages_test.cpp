// What a program sees of its failures in each choice of language and
// encoding: the log's lines (their bytes and line ends), GetLastErrorText and,
// in English only, one line on stderr after the program's name.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library_fixture.h"
#include "sjis_literal.h"

namespace {

struct Choice {
  const char* name;
  int language;
  int encoding;
};

const Choice kChoices[] = {
    {"Japanese in Shift-JIS", MESSAGE_LANGUAGE_JAPANESE, TEXT_ENCODING_SHIFT_JIS},
    {"English", MESSAGE_LANGUAGE_ENGLISH, TEXT_ENCODING_SHIFT_JIS},
    {"English in UTF-8", MESSAGE_LANGUAGE_ENGLISH, TEXT_ENCODING_UTF8},
    {"Japanese in UTF-8", MESSAGE_LANGUAGE_JAPANESE, TEXT_ENCODING_UTF8},
};

// A failure as the program makes it, and what it leaves in each language
// (written here in UTF-8): the lines it logs and the failure's text.
struct Failure {
  const char* name;
  std::function<int()> call;
  std::vector<std::string> japaneseLines, englishLines;
  std::string japaneseText, englishText;
};

const std::vector<Failure>& Failures() {
  static const std::vector<Failure> failures = {
      {"missing picture", [] { return LoadImageFile("missing.png"); },
       {"グラフィックファイル missing.png がありません"},
       {"Failed to load image \"missing.png\". Reason: Unable to open the file"},
       "LoadImageFile: グラフィックファイル missing.png がありません",
       "LoadImageFile: Failed to load image \"missing.png\". Reason: Unable to open the file"},
      // Two lines: the first failure is the reason given with the last.
      {"missing sound", [] { return LoadSound("missing.wav", 1); },
       {"右記のファイルのオープンに失敗しました：missing.wav", "右記の音声ファイルのロードに失敗しました_1：missing.wav"},
       {"Unable to open the file missing.wav", "Failed to load sound \"missing.wav\""},
       "LoadSound: 右記の音声ファイルのロードに失敗しました_1：missing.wav（原因：右記のファイルのオープンに失敗しました：missing.wav）",
       "LoadSound: Failed to load sound \"missing.wav\". Reason: Unable to open the file missing.wav"},
      {"missing music", [] { return PlayMusic("missing.ogg", PlayTypeLoop); },
       {"右記のファイルのオープンに失敗しました：missing.ogg", "右記の音楽ファイルの再生に失敗しました：missing.ogg"},
       {"Unable to open the file missing.ogg", "Failed to play music \"missing.ogg\""},
       "PlayMusic: 右記の音楽ファイルの再生に失敗しました：missing.ogg（原因：右記のファイルのオープンに失敗しました：missing.ogg）",
       "PlayMusic: Failed to play music \"missing.ogg\". Reason: Unable to open the file missing.ogg"},
      // A bad graph handle has no log line; only the failure's text tells it.
      {"bad graph handle", [] { return DrawImage(0, 0, 12345, 1); }, {}, {},
       "DrawImage: グラフィックハンドル値が異常です",
       "DrawImage: The graph handle is not one the library gave out, or its image was deleted"},
      {"bad font handle", [] { return DrawTextWithFont(0, 0, "x", 0, 777, 0, 0); },
       {"フォントハンドル値が異常です"},
       {"The font handle is not one the library gave out, or its font was deleted"},
       "DrawTextWithFont: フォントハンドル値が異常です",
       "DrawTextWithFont: The font handle is not one the library gave out, or its font was deleted"},
      {"bad sound handle", [] { return PlaySoundHandle(12345, PlayTypeBackground, 1); }, {}, {},
       "PlaySoundHandle: サウンドハンドル値が異常です",
       "PlaySoundHandle: The sound handle is not one the library gave out"},
  };
  return failures;
}

// UTF-8 text in the choice's encoding.
std::string Encoded(const std::string& utf8, const Choice& c) {
  return c.encoding == TEXT_ENCODING_UTF8 ? utf8 : testsupport::ToShiftJis(utf8);
}

std::string ExpectedLog(const Failure& f, const Choice& c) {
  const bool english = c.language == MESSAGE_LANGUAGE_ENGLISH;
  std::string log;
  for (const std::string& line : english ? f.englishLines : f.japaneseLines) {
    log += Encoded(line, c) + (c.encoding == TEXT_ENCODING_UTF8 ? "\n" : "\r\n");
  }
  return log;
}

std::string ExpectedText(const Failure& f, const Choice& c) {
  return Encoded(c.language == MESSAGE_LANGUAGE_ENGLISH ? f.englishText : f.japaneseText, c);
}

class MessagesTest : public LibraryTest {
 protected:
  // Starts the library in the choice, as a program does: the choices first.
  void StartIn(const Choice& c) {
    ASSERT_EQ(SetMessageLanguage(c.language), 0);
    ASSERT_EQ(SetTextEncoding(c.encoding), 0);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LibInit(), 0) << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name << ": progress lines are not said";
  }
};

TEST_F(MessagesTest, EachFailureInEachChoiceOfLanguageAndEncoding) {
  for (const Choice& c : kChoices) {
    StartIn(c);
    for (const Failure& f : Failures()) {
      const std::string before = Log();
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(f.call(), -1) << c.name << ", " << f.name;
      const std::string said = ::testing::internal::GetCapturedStderr();
      const std::string after = Log();
      EXPECT_EQ(after.substr(before.size()), ExpectedLog(f, c)) << c.name << ", " << f.name;
      EXPECT_EQ(GetLastErrorText(), ExpectedText(f, c)) << c.name << ", " << f.name;
      // The terminal reads UTF-8 whatever the encoding.
      const std::string line = "test_core: " + f.englishText + "\n";
      EXPECT_EQ(said, c.language == MESSAGE_LANGUAGE_ENGLISH ? line : "") << c.name << ", " << f.name;
    }
    LibEnd();
  }
}

// The log of a start, the failures and a stop is wholly in the language
// chosen, with the line ends of the encoding chosen.
TEST_F(MessagesTest, TheWholeLogFollowsTheChoice) {
  for (const Choice& c : kChoices) {
    StartIn(c);
    ::testing::internal::CaptureStderr();
    for (const Failure& f : Failures()) f.call();
    LibEnd();
    ::testing::internal::GetCapturedStderr();
    const std::string raw = RawLog();
    size_t crs = 0, lfs = 0, nonAscii = 0;
    for (const char ch : raw) {
      crs += ch == '\r';
      lfs += ch == '\n';
      nonAscii += static_cast<unsigned char>(ch) >= 0x80;
    }
    EXPECT_GT(lfs, 50u) << c.name;
    EXPECT_EQ(crs, c.encoding == TEXT_ENCODING_UTF8 ? 0u : lfs) << c.name;
    if (c.language == MESSAGE_LANGUAGE_ENGLISH) {
      EXPECT_EQ(nonAscii, 0u) << c.name << ": a line not in English\n" << raw;
    } else {
      const std::string systemLine = Encoded("システムの情報を出力します", c);
      EXPECT_NE(raw.find(systemLine), std::string::npos) << c.name << "\n" << raw;
    }
  }
}

TEST_F(MessagesTest, ChoicesAreRefusedWhileTheLibraryRuns) {
  EXPECT_EQ(SetTextEncoding(2), -1);
  EXPECT_EQ(SetTextEncoding(-1), -1);
  EXPECT_EQ(SetMessageLanguage(2), -1);
  ASSERT_EQ(LibInit(), 0);
  EXPECT_EQ(SetTextEncoding(TEXT_ENCODING_UTF8), -1);
  EXPECT_EQ(SetMessageLanguage(MESSAGE_LANGUAGE_ENGLISH), -1);
  // Nothing changed: the defaults, Japanese in Shift-JIS, and nothing said.
  const Failure& picture = Failures()[0];
  const std::string before = Log();
  ::testing::internal::CaptureStderr();
  picture.call();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Log().substr(before.size()), ExpectedLog(picture, kChoices[0]));
  EXPECT_EQ(GetLastErrorText(), ExpectedText(picture, kChoices[0]));
  LibEnd();
  EXPECT_EQ(SetTextEncoding(TEXT_ENCODING_UTF8), 0) << "the library is down again";
  EXPECT_EQ(SetMessageLanguage(MESSAGE_LANGUAGE_ENGLISH), 0);
}

// A failure repeated in every frame is said once; its text stays.
TEST_F(MessagesTest, ARepeatedFailureIsSaidOnce) {
  StartIn(kChoices[1]);
  ::testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) {
    DrawImage(0, 0, -1, 1);
    DrawImageRect(0, 0, 0, 0, 8, 8, -1, 1, 0);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "test_core: DrawImage: The graph handle is not one the library gave out, or its image was deleted\n"
            "test_core: DrawImageRect: The graph handle is not one the library gave out, or its image was deleted\n");
  EXPECT_STREQ(GetLastErrorText(),
               "DrawImageRect: The graph handle is not one the library gave out, or its image was deleted");
}

// Each thread has its own text; a success leaves it; the pointer stays the
// same while the thread lives.
TEST_F(MessagesTest, TheLastFailureTextIsEachThreadsOwn) {
  StartIn(kChoices[1]);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(DrawImage(0, 0, 12345, 1), -1);
  const char* mine = GetLastErrorText();
  const std::string kept = mine;
  std::string theirsBefore, theirsAfter;
  std::thread other([&] {
    theirsBefore = GetLastErrorText();
    StopSoundHandle(12345);
    theirsAfter = GetLastErrorText();
  });
  other.join();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(theirsBefore, "");
  EXPECT_EQ(theirsAfter, "StopSoundHandle: The sound handle is not one the library gave out");
  EXPECT_EQ(ClearDrawTarget(), 0);
  EXPECT_EQ(GetLastErrorText(), mine);
  EXPECT_EQ(std::string(mine), kept);
  // The thread's next failure changes the text behind the same pointer.
  EXPECT_EQ(SetDrawTarget(12345), -1);
  EXPECT_EQ(GetLastErrorText(), mine);
  EXPECT_STREQ(mine, "SetDrawTarget: The graph handle is not one the library gave out, or its image was deleted");
}

}  // namespace
