// The program's command line: what to do, and the display setting for this run.
#pragma once

#include <optional>
#include <string>

#include "language.h"

namespace launcher {

enum class Action { Play, Help, Version, Usage };

struct CommandLine {
  Action action = Action::Play;
  // 0 full screen, 1 window 320x240, 2 window 640x480; -1 keeps config.ini's.
  int displaySetting = -1;
  // The language of the game's texts for this run; none follows the locale.
  std::optional<Language> language;
  // For Action::Usage: what was wrong, in a few words.
  std::string problem;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The texts for --help, --version and a command line that makes no sense.
std::string HelpText();
std::string VersionText();
std::string UsageText();

}  // namespace launcher
