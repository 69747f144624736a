// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

FontHandle DoCreateFontToHandle(const char*, int, int, int, int, int, int, int, int) { return -1; }
int DoDrawTextWithFont(int, int, const char*, unsigned int, FontHandle, unsigned int, int) { return -1; }
int DoDrawRectangle(int, int, int, int, unsigned int, int) { return -1; }

}  // namespace gamelib
