// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

int DoSetVSyncWait(int) { return 0; }
int DoGetScreenSize(int*, int*) { return -1; }
const PixelFormatRecord* DoGetScreenPixelFormat() { return nullptr; }
int DoPresentScreen() { return -1; }
unsigned int DoMakeColor(int, int, int) { return 0; }

}  // namespace gamelib
