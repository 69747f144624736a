/*
 * Turns the program's arguments into a CommandLine: an action, a display setting and an optional
 * language, or a Usage result carrying a short problem. Arguments are read left to right. Help and
 * version return at once. A display or language option overwrites any earlier one. Any other
 * argument ends the scan with a refusal. The file also builds the usage, version and help texts
 * printed for those actions.
 */
#include "command_line.h"

#include <cstring>
#include <string_view>

#include "locale_language.h"

namespace launcher {
namespace {

// Maps an option's exact spelling to the value stored in CommandLine.displaySetting.
struct DisplayOption {
  const char* name;
  int setting;
};

constexpr DisplayOption kDisplayOptions[] = {
    {"--fullscreen", 0},
    {"--window", 1},
    {"--window2x", 2},
};

constexpr std::string_view kLanguageOption = "--lang=";

// Starts from a fresh CommandLine, so any display or language option read before the bad argument
// is dropped.
CommandLine Refused(std::string problem) {
  CommandLine line;
  line.action = Action::Usage;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

// --help and --version win over everything after them, as with most
// programs; of several display or language options the last one counts.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      line.action = Action::Help;
      return line;
    }
    if (std::strcmp(arg, "--version") == 0) {
      line.action = Action::Version;
      return line;
    }
    bool known = false;
    // The names are distinct, so at most one matches, even though the loop does not stop early.
    for (const DisplayOption& option : kDisplayOptions) {
      if (std::strcmp(arg, option.name) == 0) {
        line.displaySetting = option.setting;
        known = true;
      }
    }
    if (known) continue;
    if (std::string_view(arg).starts_with(kLanguageOption)) {
      Language language;
      // For example, "--lang=en" gives the code "en", which LanguageOfCode must accept, or the
      // whole line is refused.
      const std::string_view code = std::string_view(arg).substr(kLanguageOption.size());
      if (!LanguageOfCode(code, &language)) return Refused("unknown language '" + std::string(code) + "' (ja or en)");
      line.language = language;
      continue;
    }
    // A lone "-" also lands here; anything not starting with '-' counts as an unexpected argument.
    if (arg[0] == '-') return Refused(std::string("unknown option '") + arg + "'");
    return Refused(std::string("unexpected argument '") + arg + "'");
  }
  return line;
}

std::string UsageText() {
  return "Usage: zumbat [--window | --window2x | --fullscreen] [--lang=ja|en] [--help] [--version]\n";
}

// ZUMBAT_VERSION must expand to a string literal, since it is joined to the neighbouring literals
// when compiled.
std::string VersionText() { return "zumbat " ZUMBAT_VERSION "\n"; }

std::string HelpText() {
  return UsageText() +
         "Zumbat, a one-button arcade game: tap to run, brake to stop as close to the\n"
         "cliff edge as you dare.\n"
         "\n"
         "  --window       play in a 320x240 window this time\n"
         "  --window2x     play in a 640x480 window this time\n"
         "  --fullscreen   play full screen this time\n"
         "  --lang=ja      show the game's texts in Japanese this time\n"
         "  --lang=en      show the game's texts in English this time\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "The display options leave the setting kept in config.ini as it is; the\n"
         "option screen changes it for good.\n"
         "\n"
         "Without --lang the locale chooses, as for other programs: LANGUAGE, then\n"
         "LC_ALL, LC_MESSAGES and LANG. A Japanese locale (ja...), no locale at all\n"
         "and the C locale show Japanese; any other locale shows English.\n"
         "\n"
         "Started in a folder that holds zumbat/ or zumbat.data, the game reads its\n"
         "pictures and sounds there and keeps config.ini and score.dat there.\n"
         "Anywhere else it reads the installed data and keeps the two files in\n"
         "$XDG_DATA_HOME/zumbat (by default ~/.local/share/zumbat).\n"
         "\n"
         "Keys: Z, X, C, A, S, D or Space decide and run; hold left to brake; up and\n"
         "down move the menu cursor; Escape quits. See zumbat(6).\n";
}

}  // namespace launcher
