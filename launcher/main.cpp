// The zumbat program: reads the command line, settles where the game's files
// are and which language its texts are in, chooses the host's services, then
// hands over to the game. Every
// message goes to stderr once, in plain words, prefixed with the program's name.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "entry.h"
#include "file_places.h"
#include "game_switches.h"
#include "locale_language.h"
#include "platform/host_services.h"

namespace {

constexpr int kExitNoData = 1;
constexpr int kExitUsage = 2;

void Say(const std::string& text) { std::fprintf(stderr, "zumbat: %s\n", text.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  const launcher::CommandLine line = launcher::ParseCommandLine(argc, argv);
  switch (line.action) {
    case launcher::Action::Help:
      std::fputs(launcher::HelpText().c_str(), stdout);
      return 0;
    case launcher::Action::Version:
      std::fputs(launcher::VersionText().c_str(), stdout);
      return 0;
    case launcher::Action::Usage:
      Say(line.problem);
      std::fputs(launcher::UsageText().c_str(), stderr);
      return kExitUsage;
    case launcher::Action::Play:
      break;
  }
  const launcher::Placement placement = launcher::EnterGameFolder(launcher::CurrentHostFolders());
  if (!placement.found) {
    Say(placement.error);
    return kExitNoData;
  }
  if (!placement.warning.empty()) Say("warning: " + placement.warning);
  launcher::HandGameSwitchesToLibrary();
  platform::Install(platform::HostServices());
  return GameMain(line.displaySetting, line.language.value_or(launcher::LanguageOfLocale()));
}
