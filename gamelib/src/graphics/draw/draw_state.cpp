// The draw state and the selection of the draw target.
#include "graphics/draw/draw_state.h"

#include <utility>

#include "graphics/graph/graph.h"

namespace gamelib {
namespace {

void TargetSize(int target, int* w, int* h) {
  if (target == DRAW_TARGET_FRONT || target == DRAW_TARGET_BACK) {
    Screen().Size(w, h);
    return;
  }
  // An unknown graph handle gives a size of 0 by 0.
  const GraphRecord* g = GraphFromHandle(target);
  *w = g ? g->width : 0;
  *h = g ? g->height : 0;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// The result is not put in order, so disjoint inputs give left > right or top > bottom.
LibRect Intersect(const LibRect& a, const LibRect& b) {
  return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
          a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

int SetDrawArea(int x1, int y1, int x2, int y2) {
  DrawState& d = Draw();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // For example, SetDrawArea(700, -5, 100, 50) on a 640 by 480 target swaps to 100..700 and clamps
  // to {100, 0, 640, 50}.
  d.area = {Clamp(x1, 0, d.targetWidth), Clamp(y1, 0, d.targetHeight), Clamp(x2, 0, d.targetWidth),
            Clamp(y2, 0, d.targetHeight)};
  d.areaF[0] = static_cast<float>(d.area.left), d.areaF[1] = static_cast<float>(d.area.top);
  d.areaF[2] = static_cast<float>(d.area.right), d.areaF[3] = static_cast<float>(d.area.bottom);
  // Draw calls test this flag first and return 0 without touching any buffer.
  d.areaEmpty = (d.area.left == d.area.right || d.area.top == d.area.bottom) ? 1 : 0;
  return 0;
}

void ResetDrawState() {
  DrawState& d = Draw();
  const int fastCopies = d.fastCopies;  // counted over the whole run
  d = DrawState{};
  d.fastCopies = fastCopies;
  TargetSize(DRAW_TARGET_FRONT, &d.targetWidth, &d.targetHeight);
  // The front-buffer offset is read only once the device exists. Until then, the offset stays at
  // the reset value.
  if (DisplayObjectExists()) FrontBufferDrawOffset(&d.offsetX, &d.offsetY);
  SetDrawArea(0, 0, d.targetWidth, d.targetHeight);
}

int SelectDrawTarget(int target) {
  DrawState& d = Draw();
  // Graph targets are checked before any state changes, so a failed selection leaves everything as
  // it was.
  if (target != DRAW_TARGET_FRONT && target != DRAW_TARGET_BACK) {
    Image2DRecord* image = nullptr;
    ImageSurface* surface = nullptr;
    if (!GraphStore(target, &image, &surface)) return -1;  // the previous target stays selected
  }
  int w = 0, h = 0;
  TargetSize(target, &w, &h);
  const bool sameSize = w == d.targetWidth && h == d.targetHeight;
  d.target = target;
  d.offsetX = d.offsetY = 0;
  if (target == DRAW_TARGET_FRONT) FrontBufferDrawOffset(&d.offsetX, &d.offsetY);
  d.targetVideoMemory = 0;
  d.targetWidth = w;
  d.targetHeight = h;
  // The draw area is reset only when the size changes, so an area set earlier carries over to a
  // target of the same size.
  if (!sameSize) SetDrawArea(0, 0, w, h);
  return 0;
}

MemImgDrawState RendererState() {
  const DrawState& d = Draw();
  MemImgDrawState s;
  // The area is shifted by the target offset into the buffer coordinates the renderer works in.
  s.area = {d.area.left + d.offsetX, d.area.top + d.offsetY, d.area.right + d.offsetX, d.area.bottom + d.offsetY};
  s.blendMode = d.blendMode;
  s.blendParam = d.blendParam;
  s.brightness = d.brightness;
  // coverAlpha is set only for graph targets that GraphTakesCover accepts. Screen targets never
  // set it.
  s.coverAlpha = d.target != DRAW_TARGET_FRONT && d.target != DRAW_TARGET_BACK && GraphTakesCover(d.target);
  return s;
}

int SelectDrawTargetAgain() { return SelectDrawTarget(Draw().target); }

int CurrentDrawTarget() { return Draw().target; }

void ResetDrawingArea() {
  // Reselection refreshes the size and offset of the current target. The area is reset only if the
  // size changed.
  if (GraphManagerRunning()) SelectDrawTarget(Draw().target);
}

}  // namespace gamelib
