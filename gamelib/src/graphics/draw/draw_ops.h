// The draw operations behind the public drawing entry points.
#pragma once

#include "graphics/draw/draw_state.h"

namespace gamelib {

// double to int toward zero, held inside a range where later sums cannot
// overflow (a huge scale or a NaN must not reach an int conversion).
inline int TruncToInt(double v) {
  if (!(v == v)) return 0;
  constexpr double kLimit = 1 << 29;
  return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

// Coordinates far off every target, pulled in so that adding a size cannot overflow.
inline int ClampCoord(int v) {
  constexpr int kLimit = 1 << 29;
  return v < -kLimit ? -kLimit : v > kLimit ? kLimit : v;
}

int DrawGraph(int x, int y, int graph, int trans);
// Reversed corners mirror that axis; right and bottom exclusive.
int DrawGraphStretched(int x1, int y1, int x2, int y2, int graph, int trans);
int DrawGraphMirrored(int x, int y, int graph, int trans);
int DrawGraphRotatedCentred(double centreX, double centreY, double scale, double angle, int graph, int trans,
                            int turn);
int ClearTarget();
// How many draws took the plain copy (for tests of the path choice).
int FastCopyCount();

}  // namespace gamelib
