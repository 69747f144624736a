// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

int DoLibInit() { return -1; }
int DoLibEnd() { return 0; }
int DoProcessMessage() { return -1; }
int DoChangeWindowMode(int) { return -1; }
int DoSetMainWindowTitle(const char*) { return 0; }
int DoSetWindowIconId(int) { return 0; }
int DoSetWindowScale(double) { return 0; }
unsigned int DoGetTickCountMs(int) { return 0; }

}  // namespace gamelib
