// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

GraphHandle DoLoadImageFile(const char*) { return -1; }
int DoClearDrawTarget() { return -1; }
int DoDrawImage(int, int, GraphHandle, int) { return -1; }
int DoDrawImageRotated(int, int, int, int, double, double, GraphHandle, int, int) { return -1; }
int DoDrawImageRect(int, int, int, int, int, int, GraphHandle, int, int) { return -1; }
int DoDrawImageRectScaled(int, int, int, int, int, int, int, int, GraphHandle, int) { return -1; }
int DoSetBlendMode(int, int) { return 0; }
int DoSetBrightness(int, int, int) { return 0; }
int DoSetDrawTarget(int) { return -1; }
int DoSetTransparentColor(int, int, int) { return 0; }
GraphHandle DoDeriveImage(int, int, int, int, GraphHandle) { return -1; }

}  // namespace gamelib
