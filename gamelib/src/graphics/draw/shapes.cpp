// The shape operations: a line, a pixel, circles and ellipses, a filled
// triangle. Each finds its pixels as spans inside the draw area and fills
// them as one draw, as the outlined rectangle does.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/message.h"
#include "graphics/draw/draw_ops.h"
#include "graphics/draw/rectangles.h"
#include "graphics/draw/shape_spans.h"
#include "graphics/graph/graph.h"
#include "graphics_text.h"
#include "workers.h"

namespace gamelib {
namespace {

// Whether a shape is drawn now; *result what the operation returns when not.
bool ReadyToDraw(int* result) {
  *result = 0;
  if (ReloadingGraphs()) return false;
  if (!GraphManagerRunning()) {
    *result = -1;
    return false;
  }
  WaitWhileInactive();
  return !Draw().areaEmpty;
}

int FillShape(std::vector<MemImgSpan> spans, unsigned int color) {
  const SpanGroup group{std::move(spans), color};
  return FillSpansOnTarget(&group, 1);
}

}  // namespace

int DoDrawLine(int x1, int y1, int x2, int y2, unsigned int color) {
  int result = 0;
  if (!ReadyToDraw(&result)) return result;
  const LineItem line{ClampCoord(x1), ClampCoord(y1), ClampCoord(x2), ClampCoord(y2), color};
  return DrawLines(&line, 1);
}

int DoDrawPixel(int x, int y, unsigned int color) {
  int result = 0;
  if (!ReadyToDraw(&result)) return result;
  const LibRect& area = Draw().area;
  if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return 0;
  return FillShape({{y, x, x + 1}}, color);
}

int DoDrawEllipse(int x, int y, int radiusX, int radiusY, unsigned int color, int fill) {
  if (radiusX < 0 || radiusY < 0) return NoteFailure(graphics_text::kNegativeRadius);
  int result = 0;
  if (!ReadyToDraw(&result)) return result;
  constexpr int kRadiusLimit = 1 << 29;  // far past any target, and the arithmetic stays exact
  return FillShape(EllipseSpans(ClampCoord(x), ClampCoord(y), std::min(radiusX, kRadiusLimit),
                                std::min(radiusY, kRadiusLimit), fill == 1, Draw().area),
                   color);
}

int DoDrawCircle(int x, int y, int radius, unsigned int color, int fill) {
  return DoDrawEllipse(x, y, radius, radius, color, fill);
}

int DoDrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int color) {
  int result = 0;
  if (!ReadyToDraw(&result)) return result;
  return FillShape(TriangleSpans(ClampCoord(x1), ClampCoord(y1), ClampCoord(x2), ClampCoord(y2), ClampCoord(x3),
                                 ClampCoord(y3), Draw().area),
                   color);
}

}  // namespace gamelib
