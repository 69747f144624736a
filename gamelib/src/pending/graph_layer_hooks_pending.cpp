// The graph layer's steps that the display device runs, until graphs exist.
#include "graphics/display_link.h"

namespace gamelib {
namespace {
uint32_t g_transparent = 0;
}
int InitGraphManager() { return 0; }
void TermGraphManager() {}
void DeleteAllGraphs(int) {}
void DeleteAll2DImages() {}
uint32_t TransparentColorValue() { return g_transparent; }
void SetTransparentColorValue(uint32_t rgb) { g_transparent = rgb; }
void ReleaseGraphSurfaces() {}
void RecreateGraphSurfaces() {}
void ReloadAllGraphs() {}
int SelectDrawTargetAgain() { return 0; }
}  // namespace gamelib
