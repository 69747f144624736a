// The library's default host. A program chooses its platform services by
// installing them before its first call; a game that installs none (or only
// some) runs on the host's own set for the rest, as a game author expects of
// a library that is simply linked and called.
#pragma once

namespace gamelib {

// Installs the host's service wherever none is installed; runs at every public
// entry, under the call lock, and costs a few loads once all are in place.
void InstallDefaultHostWhereMissing();

}  // namespace gamelib
