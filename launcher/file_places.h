// Where the game's files are. Started in a folder that holds the game's data
// (a zumbat/ folder or the zumbat.data archive), the game runs there as it
// always has: it reads the data and keeps config.ini and score.dat in that
// folder. Anywhere else the player's own data folder becomes the working
// folder, and the installed archive, found relative to the program, is linked
// into it, so that the game and its library find everything where they have
// always looked and need no knowledge of installed places.
#pragma once

#include <string>
#include <vector>

namespace launcher {

struct HostFolders {
  std::string working;   // the folder the program was started in
  std::string program;   // the folder holding the running program
  std::string dataHome;  // $XDG_DATA_HOME, else ~/.local/share; empty without a home
};

// Read from the process and its environment.
HostFolders CurrentHostFolders();

// The installed archives that may serve, in the order they are tried: the
// data folder of an install (CMake's relative path from the program's folder),
// then the program's own folder (a build folder, where the build packs one).
std::vector<std::string> InstalledArchives(const std::string& programFolder);

struct Placement {
  bool found = false;     // false: no data anywhere; nothing was changed
  std::string error;      // when not found: what was looked for
  std::string warning;    // the settings and ranking cannot be kept, and why
};

// Decides where the game runs and makes that folder the working folder,
// creating the player's data folder on first use.
Placement EnterGameFolder(const HostFolders& folders);

}  // namespace launcher
