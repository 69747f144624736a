// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

int DoDrawRectangle(int, int, int, int, unsigned int, int) { return -1; }

}  // namespace gamelib
