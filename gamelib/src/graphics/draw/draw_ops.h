// The draw operations behind the public drawing entry points.
#pragma once

#include "graphics/draw/draw_state.h"

namespace gamelib {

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
