// The pixels of ellipses and triangles as row spans, clipped to a box: pure
// integer geometry, no drawing.
#pragma once

#include <vector>

#include "gamelib/gamelib.h"
#include "graphics/memimg.h"

namespace gamelib {

// The pixels (x, y) with (x - cx)^2 ry^2 + (y - cy)^2 rx^2 <= rx^2 ry^2: 2 rx + 1
// across the middle row, 2 ry + 1 down the middle column (a zero radius makes
// a line, both zero the centre pixel). The outline is the pixels of that set
// with a neighbour left, right, above or below outside it: a closed curve one
// pixel wide, each pixel once. Radii must not be negative.
std::vector<MemImgSpan> EllipseSpans(int cx, int cy, int rx, int ry, bool fill, const LibRect& box);

// The pixels whose centres (x + 0.5, y + 0.5) lie inside the triangle with
// corners on pixel corners; a centre on an edge belongs to it only on a top
// edge (level, with the inside below) or a left edge, so triangles sharing an
// edge cover each of its pixels once. A triangle without area has no pixels.
std::vector<MemImgSpan> TriangleSpans(int x1, int y1, int x2, int y2, int x3, int y3, const LibRect& box);

}  // namespace gamelib
