// Filled and outlined rectangles, the line stepping the outline uses, and
// the fill of spans that lines and shapes draw with. All go through the
// renderer's fill, so blend mode, parameter and brightness apply as they do
// to every other draw.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/message.h"
#include "graphics/draw/draw_ops.h"
#include "graphics/draw/rectangles.h"
#include "graphics/graph/graph_state.h"
#include "graphics/graph/pixel_convert.h"
#include "workers.h"

namespace gamelib {
namespace {

LibRect Offset(const LibRect& r) {
  const DrawState& d = Draw();
  return {r.left + d.offsetX, r.top + d.offsetY, r.right + d.offsetX, r.bottom + d.offsetY};
}

// The target's own image when it has one (the screen buffers), else the view.
MEMIMG* Pixels(TargetAccess* t) { return t->image ? t->image : &t->view; }

// Colours come in the target's own format (an 8-bit screen's palette index);
// a staged view needs them in its format.
uint32_t ColorOnTarget(const TargetAccess& t, uint32_t color) {
  if (!t.staged) return color;
  uint8_t bytes[4];
  StorePixel(bytes, 4, color);
  return PackPixel(*t.view.format, ReadPixel(t.format, bytes));
}

// Fills rect (draw-target coordinates, already inside the area) on the target.
int FillOnTarget(const LibRect& rect, uint32_t color) {
  TargetAccess t;
  const LibRect at = Offset(rect);
  if (!OpenTarget(&t, at)) return -1;
  MemImgFill(Pixels(&t), &at, ColorOnTarget(t, color), RendererState());
  CloseTarget(&t, at);
  return 0;
}

// Moves (x1, y1) along the line onto the box's edges; false when the
// segment misses the box.
bool ClipEnd(double* x1, double* y1, double x2, double y2, const LibRect& box) {
  const double left = box.left, top = box.top, right = box.right - 1, bottom = box.bottom - 1;
  for (int pass = 0; pass < 2; ++pass) {
    if (*x1 < left || *x1 > right) {
      if (x2 == *x1) return false;
      const double edge = *x1 < left ? left : right;
      *y1 = std::trunc(*y1 + (y2 - *y1) * (edge - *x1) / (x2 - *x1));
      *x1 = edge;
    }
    if (*y1 < top || *y1 > bottom) {
      if (y2 == *y1) return false;
      const double edge = *y1 < top ? top : bottom;
      *x1 = std::trunc(*x1 + (x2 - *x1) * (edge - *y1) / (y2 - *y1));
      *y1 = edge;
    }
  }
  return *x1 >= left && *x1 <= right && *y1 >= top && *y1 <= bottom;
}

}  // namespace

std::vector<LinePoint> LinePixels(int x1, int y1, int x2, int y2, const LibRect& box) {
  std::vector<LinePoint> points;
  if (IsEmpty(box)) return points;
  const bool startInside = x1 >= box.left && x1 < box.right && y1 >= box.top && y1 < box.bottom;
  const bool endInside = x2 >= box.left && x2 < box.right && y2 >= box.top && y2 < box.bottom;
  if (!startInside || !endInside) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!startInside && !ClipEnd(&ax, &ay, x2, y2, box)) return points;
    if (!endInside && !ClipEnd(&bx, &by, x1, y1, box)) return points;
    x1 = static_cast<int>(ax), y1 = static_cast<int>(ay), x2 = static_cast<int>(bx), y2 = static_cast<int>(by);
  }
  const int dx = x2 - x1, dy = y2 - y1;
  const int major = std::max(std::abs(dx), std::abs(dy)), minor = std::min(std::abs(dx), std::abs(dy));
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int x = x1, y = y1, error = 0;
  for (int i = 0; i < major; ++i) {  // the start pixel is drawn, the end pixel is not
    points.push_back({x, y});
    error += minor;
    const bool step = error >= major;
    if (step) error -= major;
    if (xMajor) {
      x += sx;
      if (step) y += sy;
    } else {
      y += sy;
      if (step) x += sx;
    }
  }
  return points;
}

std::vector<MemImgSpan> LineSpans(int x1, int y1, int x2, int y2, const LibRect& box) {
  std::vector<MemImgSpan> spans;
  for (const LinePoint& p : LinePixels(x1, y1, x2, y2, box)) {
    MemImgSpan* last = spans.empty() ? nullptr : &spans.back();
    if (last && last->y == p.y && last->right == p.x) {
      ++last->right;
    } else if (last && last->y == p.y && last->left == p.x + 1) {
      --last->left;
    } else {
      spans.push_back({p.y, p.x, p.x + 1});
    }
  }
  return spans;
}

int FillSpansOnTarget(const SpanGroup* groups, int count) {
  const DrawState& d = Draw();
  LibRect box{0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    for (const MemImgSpan& s : groups[i].spans) {
      const LibRect row{s.left, s.y, s.right, s.y + 1};
      box = IsEmpty(box) ? row
                         : LibRect{std::min(box.left, row.left), std::min(box.top, row.top),
                                   std::max(box.right, row.right), std::max(box.bottom, row.bottom)};
    }
  }
  if (IsEmpty(box)) return 0;
  TargetAccess t;
  const LibRect at = Offset(box);
  if (!OpenTarget(&t, at)) return -1;
  const MemImgDrawState state = RendererState();
  std::vector<MemImgSpan> moved;
  for (int i = 0; i < count; ++i) {
    moved.clear();
    for (const MemImgSpan& s : groups[i].spans) moved.push_back({s.y + d.offsetY, s.left + d.offsetX, s.right + d.offsetX});
    MemImgFillSpans(Pixels(&t), moved.data(), static_cast<int>(moved.size()), ColorOnTarget(t, groups[i].color), state);
  }
  CloseTarget(&t, at);
  return 0;
}

int DrawLines(const LineItem* lines, int count) {
  const DrawState& d = Draw();
  std::vector<SpanGroup> groups;
  for (int i = 0; i < count; ++i) {
    groups.push_back({LineSpans(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, d.area), lines[i].color});
  }
  return FillSpansOnTarget(groups.data(), count);
}

int DoDrawRectangle(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  if (ReloadingGraphs()) return 0;
  if (!GraphManagerRunning()) return -1;
  WaitWhileInactive();
  const DrawState& d = Draw();
  if (d.areaEmpty) return 0;
  x1 = ClampCoord(x1), y1 = ClampCoord(y1), x2 = ClampCoord(x2), y2 = ClampCoord(y2);
  if (fill == 1) {
    const LibRect rect = Intersect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, d.area);
    if (IsEmpty(rect)) return 0;
    return FillOnTarget(rect, color);
  }
  const LineItem lines[4] = {
      {x1, y1, x2 - 1, y1, color},
      {x2 - 1, y1, x2 - 1, y2 - 1, color},
      {x2 - 1, y2 - 1, x1, y2 - 1, color},
      {x1, y2 - 1, x1, y1, color},
  };
  return DrawLines(lines, 4);
}

}  // namespace gamelib
