/*
 * Copies each switch set under its ZUMBAT_ name into the environment under the matching GAMELIB_
 * name, overwriting any value already there; unset switches are left alone.
 */
#include "game_switches.h"

#include <cstdlib>
#include <string>

namespace launcher {
namespace {

constexpr const char* kGamePrefix = "ZUMBAT_";
constexpr const char* kLibraryPrefix = "GAMELIB_";
constexpr const char* kSwitches[] = {"RECORD",     "REPLAY",    "SHOTS", "SHOT_DIR",
                                     "MAX_FRAMES", "AUDIO_OUT", "PACED", "MONITOR_HZ"};

}  // namespace

void HandGameSwitchesToLibrary() {
  for (const char* name : kSwitches) {
    const char* value = std::getenv((std::string(kGamePrefix) + name).c_str());
    if (value) setenv((std::string(kLibraryPrefix) + name).c_str(), value, 1);
  }
}

}  // namespace launcher
