// Lines: the stepping and clipping the outlined rectangle draws with; and
// the fill of pixel spans that lines and shapes draw through.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelib/gamelib.h"
#include "graphics/memimg.h"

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
// The same pixels as spans, a row's neighbours joined.
std::vector<MemImgSpan> LineSpans(int x1, int y1, int x2, int y2, const LibRect& box);
// Draws lines onto the draw target as one software draw.
int DrawLines(const LineItem* lines, int count);

// Spans of draw-target pixels (inside the draw area) in one colour.
struct SpanGroup {
  std::vector<MemImgSpan> spans;
  uint32_t color;
};
// Fills the groups onto the draw target through the renderer's fill, in one
// opening of the target over their common box; -1 when it cannot be opened.
int FillSpansOnTarget(const SpanGroup* groups, int count);

}  // namespace gamelib
