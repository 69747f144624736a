// The main buffers: made and released with every screen mode, and shown.
#pragma once

#include "graphics/memimg.h"

namespace gamelib {

int CreateMainSurfaces();
void ReleaseMainSurfaces();
// Fills the depth store with 0xFFFF unless it holds that already.
void ClearDepthStore();
// Shows a main buffer (the back buffer, or the front after drawing into it).
void ShowBuffer(const MEMIMG& image, bool wait);

}  // namespace gamelib
