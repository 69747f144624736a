// Lines: the stepping and clipping the outlined rectangle draws with.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelib/gamelib.h"

namespace gamelib {

struct LinePoint {
  int x, y;
};

struct LineItem {
  int x1, y1, x2, y2;
  uint32_t color;
};

// The pixels of a line clipped to box: the start pixel drawn, the end not.
std::vector<LinePoint> LinePixels(int x1, int y1, int x2, int y2, const LibRect& box);
// Draws lines onto the draw target as one software draw.
int DrawLines(const LineItem* lines, int count);

}  // namespace gamelib
