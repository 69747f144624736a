// The public drawing operations: draw target, clearing, blend mode,
// brightness and the image draws built on the stretched and rotated ones.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/message.h"
#include "graphics/draw/draw_ops.h"
#include "graphics/graph/graph_state.h"
#include "workers.h"

namespace gamelib {
namespace {

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Runs draw with the draw area narrowed to r, restoring it afterwards.
template <typename Fn>
int WithNarrowedArea(const LibRect& r, Fn draw) {
  DrawState& d = Draw();
  const LibRect saved = d.area;
  const int savedEmpty = d.areaEmpty;
  // Intersect can return an inverted rectangle when r misses the area. Collapsing it to a
  // zero-size rectangle at its own top-left corner leaves a well-formed empty area, so areaEmpty
  // becomes 1 and the draw shows nothing. The saved area and flag are put back afterwards, so the
  // caller's area is unchanged.
  d.area = Intersect(r, saved);
  if (IsEmpty(d.area)) d.area = {d.area.left, d.area.top, d.area.left, d.area.top};
  d.areaEmpty = IsEmpty(d.area) ? 1 : 0;
  const int result = draw();
  d.area = saved;
  d.areaEmpty = savedEmpty;
  return result;
}

}  // namespace

int DoSetDrawTarget(int target) {
  // Returns -1 when the graph manager is not running, or when the target is neither screen buffer
  // nor a valid graph. While graphs are reloading it returns 0 and leaves the target unchanged.
  if (!GraphManagerRunning()) return -1;
  if (Graphs().reloading) return 0;
  WaitWhileInactive();
  if (target != DRAW_TARGET_FRONT && target != DRAW_TARGET_BACK && !GivenGraph(target)) return -1;
  return SelectDrawTarget(target);
}

int DoClearDrawTarget() {
  if (Graphs().reloading || !GraphManagerRunning()) return 0;  // nothing to clear
  // Any target other than the front or back buffer is a graph handle. ClearGraph fills that
  // graph's pixels with 0 and its depth store with 0xFFFF.
  const int target = Draw().target;
  if (target == DRAW_TARGET_FRONT || target == DRAW_TARGET_BACK) {
    ClearScreenBuffer(target);
  } else {
    ClearGraph(target);
  }
  return 0;
}

int DoSetBlendMode(int mode, int parameter) {
  DrawState& d = Draw();
  // The parameter is clamped before the comparison, so 300 after 255 counts as the same setting
  // and returns without waiting.
  parameter = Clamp255(parameter);
  if (mode == d.blendMode && parameter == d.blendParam) return 0;
  WaitWhileInactive();
  d.blendMode = mode;
  d.blendParam = parameter;
  return 0;
}

int DoSetBrightness(int r, int g, int b) {
  // Packs the clamped channels as 0xRRGGBB, for example (300, 128, -5) gives 0xFF8000.
  Draw().brightness = static_cast<uint32_t>(Clamp255(r)) << 16 | static_cast<uint32_t>(Clamp255(g)) << 8 |
                      static_cast<uint32_t>(Clamp255(b));
  return 0;
}

int DoDrawImage(int x, int y, GraphHandle graph, int transparent) {
  // While reloading, the handle is not checked and the call goes straight to DrawGraph.
  if (!Graphs().reloading && !GivenGraph(graph)) return -1;
  return DrawGraph(x, y, graph, transparent);
}

int DoDrawImageRect(int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph, int transparent,
                    int turn) {
  if (Graphs().reloading) return 0;
  GraphRecord* g = GivenGraph(graph);
  if (!g) return -1;
  const int graphWidth = g->width;
  x = ClampCoord(x), y = ClampCoord(y), srcX = ClampCoord(srcX), srcY = ClampCoord(srcY);
  width = ClampCoord(width), height = ClampCoord(height);
  // The whole graph is drawn so that source pixel (srcX, srcY) lands on (x, y), and the narrowed
  // area shows only width by height of it. When mirrored, the graph's left edge moves so the
  // source rectangle flips in place. For example, with graphWidth 100, srcX 10, width 20 and x 50,
  // the graph is drawn at -20, and screen column 50 shows source column 29.
  return WithNarrowedArea({x, y, x + width, y + height}, [&] {
    return turn ? DrawGraphMirrored(x + srcX + width - graphWidth, y - srcY, graph, transparent)
                : DrawGraph(x - srcX, y - srcY, graph, transparent);
  });
}

int DoDrawImageRectScaled(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                          GraphHandle graph, int transparent) {
  if (Graphs().reloading) return 0;
  GraphRecord* g = GivenGraph(graph);
  if (!g) return -1;
  if (width <= 0 || height <= 0) return 0;  // an empty source rectangle shows nothing
  x1 = ClampCoord(x1), y1 = ClampCoord(y1), x2 = ClampCoord(x2), y2 = ClampCoord(y2);
  srcX = ClampCoord(srcX), srcY = ClampCoord(srcY);
  const int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
  const bool mirrorX = x2 < x1, mirrorY = y2 < y1;
  // The scale maps source pixels to destination pixels, for example 200 across for a width of 50
  // gives 4. The corners are then placed around the destination so that srcX lands on its edge: X1
  // = left - 40 for srcX 10. When the destination is reversed, the corners are measured from the
  // right or bottom edge instead, and X1 lies past X2.
  const double scaleX = static_cast<double>(right - left) / width, scaleY = static_cast<double>(bottom - top) / height;
  const int gw = g->width, gh = g->height;
  const int X1 = mirrorX ? right + TruncToInt(srcX * scaleX) : left - TruncToInt(srcX * scaleX);
  const int X2 = mirrorX ? right - TruncToInt((gw - srcX) * scaleX)
                         : left + TruncToInt((gw - srcX) * scaleX);
  const int Y1 = mirrorY ? bottom + TruncToInt(srcY * scaleY) : top - TruncToInt(srcY * scaleY);
  const int Y2 = mirrorY ? bottom - TruncToInt((gh - srcY) * scaleY)
                         : top + TruncToInt((gh - srcY) * scaleY);
  return WithNarrowedArea({left, top, right, bottom},
                          [&] { return DrawGraphStretched(X1, Y1, X2, Y2, graph, transparent); });
}

int DoDrawImageRotated(int x, int y, int centerX, int centerY, double scale, double angle, GraphHandle graph,
                       int transparent, int turn) {
  if (Graphs().reloading) return 0;
  GraphRecord* g = GivenGraph(graph);
  if (!g) return -1;
  // A non-finite scale or angle is rejected as a failure.
  if (!std::isfinite(scale) || !std::isfinite(angle)) return -1;
  x = ClampCoord(x), y = ClampCoord(y), centerX = ClampCoord(centerX), centerY = ClampCoord(centerY);
  const int w = g->width, h = g->height;
  if (angle == 0.0 && scale == 1.0) {
    return turn ? DrawGraphMirrored(x - centerX, y - centerY, graph, transparent)
                : DrawGraph(x - centerX, y - centerY, graph, transparent);
  }
  if (angle == 0.0) {
    const float k = static_cast<float>(scale);
    // The box starts centre times k before (x, y). For example, x 100, centerX 10, scale 2 and w
    // 32 give a box from 80 to 144; turn swaps the ends.
    float x1 = static_cast<float>(x) - static_cast<float>(centerX) * k;
    const float y1 = static_cast<float>(y) - static_cast<float>(centerY) * k;
    float x2 = x1 + static_cast<float>(w) * k;
    const float y2 = y1 + static_cast<float>(h) * k;
    if (turn) std::swap(x1, x2);
    return DrawGraphStretched(TruncToInt(x1), TruncToInt(y1), TruncToInt(x2), TruncToInt(y2), graph, transparent);
  }
  // DrawGraphRotatedCentred takes the graph's middle, so the offset from the centre point to the
  // middle is scaled, then rotated by angle. For example, w 64, centerX 0, scale 1 and angle pi/2
  // give dx 32, dy 0, and a middle at (x, y + 32).
  const float dx = (static_cast<float>(w) * 0.5f - static_cast<float>(centerX)) * static_cast<float>(scale);
  const float dy = (static_cast<float>(h) * 0.5f - static_cast<float>(centerY)) * static_cast<float>(scale);
  const float s = static_cast<float>(std::sin(angle)), c = static_cast<float>(std::cos(angle));
  return DrawGraphRotatedCentred(x + dx * c - dy * s, y + dx * s + dy * c, scale, angle, graph, transparent, turn);
}

}  // namespace gamelib
