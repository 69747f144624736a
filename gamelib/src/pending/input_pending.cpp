// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

int DoIsKeyPressed(int) { return 0; }
int DoGetPadState(int) { return 0; }

}  // namespace gamelib
