// The language the program shows its texts in: the locale's, read as gettext
// reads it, unless the command line says otherwise for the run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command_line.h"
#include "locale_language.h"

using launcher::LanguageOfLocale;

namespace {

using Variables = std::map<std::string, std::string>;

Language Of(const Variables& variables) {
  return LanguageOfLocale([&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  });
}

const char* Name(Language language) { return language == Language::Japanese ? "Japanese" : "English"; }

std::string Describe(const Variables& variables) {
  std::string text;
  for (const auto& [name, value] : variables) text += name + "='" + value + "' ";
  return text.empty() ? "(no locale)" : text;
}

launcher::CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zumbat");
  return launcher::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

}  // namespace

TEST(LocaleLanguage, FollowsTheStrongestVariableSet) {
  const Language ja = Language::Japanese, en = Language::English;
  const struct {
    Variables variables;
    Language want;
  } cases[] = {
      // Where the game has always been Japanese: no locale, the C locale.
      {{}, ja},
      {{{"LANG", "C"}}, ja},
      {{{"LANG", "POSIX"}}, ja},
      {{{"LANG", "C.UTF-8"}}, ja},
      {{{"LANG", ""}}, ja},
      // Japanese locales in every spelling, any other locale English.
      {{{"LANG", "ja_JP.UTF-8"}}, ja},
      {{{"LANG", "ja"}}, ja},
      {{{"LANG", "ja_JP.eucJP@cjknarrow"}}, ja},
      {{{"LANG", "en_GB.UTF-8"}}, en},
      {{{"LANG", "fr_FR.UTF-8"}}, en},
      {{{"LANG", "jam_JM"}}, en},
      // Broken or unknown names are some other locale.
      {{{"LANG", "xx_YY.nonsense"}}, en},
      {{{"LANG", "../../etc/passwd"}}, en},
      {{{"LANG", "_.@"}}, en},
      {{{"LANG", "Japanese"}}, en},
      // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ja},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, en},
      {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, ja},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, en},
      // LANGUAGE over them all: its first entry the game has a language for.
      {{{"LANGUAGE", "en_GB:ja"}, {"LC_ALL", "ja_JP.UTF-8"}}, en},
      {{{"LANGUAGE", "fr:de:ja_JP"}, {"LANG", "en_US.UTF-8"}}, ja},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "ja_JP.UTF-8"}}, en},
      {{{"LANGUAGE", "::en"}, {"LANG", "ja_JP.UTF-8"}}, en},
      {{{"LANGUAGE", "C"}, {"LANG", "en_US.UTF-8"}}, ja},
      {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, en},
      {{{"LANGUAGE", ":"}, {"LANG", "ja_JP.UTF-8"}}, ja},
      {{{"LANGUAGE", "en"}}, en},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(Name(Of(c.variables)), Name(c.want)) << Describe(c.variables);
  }
}

TEST(LocaleLanguage, TheCommandLineChoosesForOneRunOrIsRefused) {
  EXPECT_FALSE(Parse({}).language.has_value()) << "no option: the locale decides";
  EXPECT_EQ(Parse({"--lang=ja"}).language, Language::Japanese);
  EXPECT_EQ(Parse({"--lang=en", "--window"}).language, Language::English);
  EXPECT_EQ(Parse({"--lang=en", "--lang=ja"}).language, Language::Japanese) << "the last one counts";
  const launcher::CommandLine both = Parse({"--window2x", "--lang=en"});
  EXPECT_EQ(both.action, launcher::Action::Play);
  EXPECT_EQ(both.displaySetting, 2);
  for (const char* wrong : {"--lang=xx", "--lang=", "--lang=EN", "--lang=en_GB", "--lang"}) {
    const launcher::CommandLine line = Parse({wrong});
    EXPECT_EQ(line.action, launcher::Action::Usage) << wrong;
    EXPECT_FALSE(line.problem.empty()) << wrong;
  }
  EXPECT_EQ(Parse({"--lang=xx"}).problem, "unknown language 'xx' (ja or en)");
}
