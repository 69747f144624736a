// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

int DoSetArchiveEnabled(int) { return 0; }
int DoSetArchiveExtension(const char*) { return 0; }

}  // namespace gamelib
