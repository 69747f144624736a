// Ellipses by an exact integer test of each row's extent; triangles by edge
// functions at the pixel centres with the top-left rule.
#include "graphics/draw/shape_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gamelib {
namespace {

using Wide = __int128;

// The largest s with s * s <= n.
uint64_t SquareRoot(unsigned __int128 n) {
  auto s = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
  while (s > 0 && static_cast<unsigned __int128>(s) * s > n) --s;
  while (static_cast<unsigned __int128>(s + 1) * (s + 1) <= n) ++s;
  return s;
}

// How far the ellipse reaches left and right of the centre in row dy; -1
// outside it. The largest x with x^2 ry^2 <= rx^2 (ry^2 - dy^2).
int64_t HalfWidth(int64_t rx, int64_t ry, int64_t dy) {
  if (dy < -ry || dy > ry) return -1;
  if (ry == 0 || rx == 0) return rx;
  const auto reach = static_cast<unsigned __int128>(rx * rx) * static_cast<unsigned __int128>(ry * ry - dy * dy);
  return static_cast<int64_t>(SquareRoot(reach) / static_cast<uint64_t>(ry));
}

void AddSpan(std::vector<MemImgSpan>* spans, int y, int64_t left, int64_t right, const LibRect& box) {
  left = std::max<int64_t>(left, box.left);
  right = std::min<int64_t>(right, box.right);
  if (left < right) spans->push_back({y, static_cast<int>(left), static_cast<int>(right)});
}

int64_t FloorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int64_t>(q);
}

int64_t CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }

struct Edge {
  Wide x0, y0, dx, dy;
  int bias;  // 1 where a centre on the edge is inside (top and left edges)
};

// Narrows [*left, *right] to the x whose centres lie on the inner side of the
// edge in the row of centre height py (doubled coordinates).
void NarrowRow(const Edge& e, Wide py, int64_t* left, int64_t* right) {
  // Inside: dx (py - y0) - dy (px - x0) + bias > 0 with px = 2x + 1, that is
  // a (2x) >= 1 - bias - b - a with a = -dy.
  const Wide a = -e.dy;
  const Wide b = e.dx * (py - e.y0) + e.dy * e.x0;
  const Wide need = 1 - e.bias - b - a;
  if (a == 0) {
    if (need > 0) *left = 1, *right = 0;
  } else if (a > 0) {
    *left = std::max(*left, CeilDiv(need, 2 * a));
  } else {
    *right = std::min(*right, FloorDiv(need, 2 * a));
  }
}

}  // namespace

std::vector<MemImgSpan> EllipseSpans(int cx, int cy, int rx, int ry, bool fill, const LibRect& box) {
  std::vector<MemImgSpan> spans;
  if (rx < 0 || ry < 0) return spans;
  const int64_t top = std::max<int64_t>(int64_t{cy} - ry, box.top), bottom = std::min<int64_t>(int64_t{cy} + ry, box.bottom - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t dy = y - cy, reach = HalfWidth(rx, ry, dy);
    // The outline keeps the pixels beyond the shorter of the rows above and
    // below, and the row's two ends.
    const int64_t inner = fill ? 0 : std::min(reach, std::min(HalfWidth(rx, ry, dy - 1), HalfWidth(rx, ry, dy + 1)) + 1);
    if (inner == 0) {
      AddSpan(&spans, static_cast<int>(y), cx - reach, cx + reach + 1, box);
    } else {
      AddSpan(&spans, static_cast<int>(y), cx - reach, cx - inner + 1, box);
      AddSpan(&spans, static_cast<int>(y), cx + inner, cx + reach + 1, box);
    }
  }
  return spans;
}

std::vector<MemImgSpan> TriangleSpans(int x1, int y1, int x2, int y2, int x3, int y3, const LibRect& box) {
  std::vector<MemImgSpan> spans;
  Wide xs[3] = {2 * Wide{x1}, 2 * Wide{x2}, 2 * Wide{x3}}, ys[3] = {2 * Wide{y1}, 2 * Wide{y2}, 2 * Wide{y3}};
  const Wide area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
  if (area == 0) return spans;
  if (area < 0) std::swap(xs[1], xs[2]), std::swap(ys[1], ys[2]);  // clockwise on screen from here
  Edge edges[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const Wide dx = xs[j] - xs[i], dy = ys[j] - ys[i];
    const bool topEdge = dy == 0 && dx > 0, leftEdge = dy < 0;
    edges[i] = {xs[i], ys[i], dx, dy, topEdge || leftEdge ? 1 : 0};
  }
  const int lowest = std::min({y1, y2, y3}), highest = std::max({y1, y2, y3});
  const int top = std::max(lowest, box.top), bottom = std::min(highest, box.bottom);
  for (int y = top; y < bottom; ++y) {
    int64_t left = box.left, right = int64_t{box.right} - 1;
    for (const Edge& e : edges) NarrowRow(e, 2 * Wide{y} + 1, &left, &right);
    AddSpan(&spans, y, left, right + 1, box);
  }
  return spans;
}

}  // namespace gamelib
