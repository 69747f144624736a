// Drawing graphs onto the draw target: the plain keyed copy when nothing needs
// the CPU's arithmetic, otherwise the software renderer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <cstring>

#include "graphics/draw/draw_ops.h"
#include "graphics/graph/graph_state.h"

namespace gamelib {
namespace {

constexpr int kMaxStretch = 32767;

LibRect Offset(const LibRect& r) {
  const DrawState& d = Draw();
  return {r.left + d.offsetX, r.top + d.offsetY, r.right + d.offsetX, r.bottom + d.offsetY};
}

bool NeedsArithmetic(const GraphRecord& g) {
  const DrawState& d = Draw();
  // An alpha blend at 255 counts as a plain copy. Any other blend mode, any brightness other than
  // 0xFFFFFF, a blend graph or a graph with the alpha flag all need the renderer.
  const bool copies = d.blendMode == BlendNone || (d.blendMode == BlendAlpha && d.blendParam == 255);
  return !copies || d.brightness != 0xFFFFFF || d.blendGraph != -1 || g.flags.alpha;
}

// Where the target's pixels lie when it is a plain surface; false otherwise.
struct PlainTarget {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  const ColorFormat* format = nullptr;
  bool screenLocked = false;
};

bool OpenPlainTarget(PlainTarget* t) {
  const int target = Draw().target;
  if (target == DRAW_TARGET_FRONT || target == DRAW_TARGET_BACK) {
    ScreenBuffer sb;
    if (!LockScreenBuffer(target, &sb)) return false;
    t->screenLocked = true;
    // The buffer stays locked when this returns false, and the caller's ClosePlainTarget unlocks
    // it.
    if (sb.image || sb.videoMemory || !sb.pixels || !sb.format) return false;  // only system memory: ours
    t->pixels = sb.pixels, t->pitch = sb.pitch, t->format = sb.format;
    return true;
  }
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  // Graph targets qualify only when their pixels are a plain surface, not a MEMIMG.
  if (!GraphStore(target, &part, &s) || s->useMemImg || !s->surface.pixels) return false;
  const int bytes = s->surface.format.PixelByte;
  t->pixels = s->surface.pixels + static_cast<size_t>(part->surfaceY) * s->surface.pitch +
              static_cast<size_t>(part->surfaceX) * bytes;
  t->pitch = s->surface.pitch;
  t->format = &s->surface.format;
  return true;
}

void ClosePlainTarget(PlainTarget* t, const LibRect* changed) {
  if (t->screenLocked) UnlockScreenBuffer(Draw().target, changed);
}

bool SameFormat(const ColorFormat& a, const ColorFormat& b) {
  return a.ColorBitDepth == b.ColorBitDepth && a.RedMask == b.RedMask && a.GreenMask == b.GreenMask &&
         a.BlueMask == b.BlueMask && a.AlphaMask == b.AlphaMask;
}

// The plain copy: rows of the source rectangle, skipping the colour key when trans.
void CopyKeyed(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, int bytes, bool trans,
               uint32_t key) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * srcPitch;
    uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
    if (!trans) {
      std::memcpy(d, s, static_cast<size_t>(w) * bytes);
      continue;
    }
    for (int x = 0; x < w; ++x, s += bytes, d += bytes) {
      uint32_t v = 0;
      // The first bytes of each pixel are read into a zeroed 32-bit value and compared whole with
      // the key.
      std::memcpy(&v, s, bytes);
      if (v != key) std::memcpy(d, s, bytes);
    }
  }
}

// 1 when the copy was done, 0 when this draw needs the renderer.
int TryFastCopy(const GraphRecord& g, const ImageSurface& s, const Image2DRecord& part, int x, int y,
                const LibRect& dest, int trans) {
  // The fast copy needs an unblended draw, a plain source surface, no software screen and, below,
  // a plain target of the identical format.
  if (NeedsArithmetic(g) || s.useMemImg || SoftwareScreenOn() || !s.surface.pixels) return 0;
  PlainTarget t;
  if (!OpenPlainTarget(&t) || !SameFormat(*t.format, s.surface.format)) {
    ClosePlainTarget(&t, nullptr);
    return 0;
  }
  const int bytes = s.surface.format.PixelByte;
  const LibRect at = Offset(dest);
  // The source starts as far into the part as dest was clipped. For example, a graph at x = -10
  // clipped to dest.left = 0 starts 10 pixels in.
  const uint8_t* src = s.surface.pixels + static_cast<size_t>(part.surfaceY + dest.top - y) * s.surface.pitch +
                       static_cast<size_t>(part.surfaceX + dest.left - x) * bytes;
  // Source rows use graph coordinates, while the target uses dest shifted by the front-buffer
  // offset.
  uint8_t* dst = t.pixels + static_cast<size_t>(at.top) * t.pitch + static_cast<size_t>(at.left) * bytes;
  CopyKeyed(src, s.surface.pitch, dst, t.pitch, dest.right - dest.left, dest.bottom - dest.top, bytes, trans != 0,
            s.surface.colorKey);
  // The offset rectangle is reported as changed, so a front buffer shows exactly the copied area.
  ClosePlainTarget(&t, &at);
  ++Draw().fastCopies;
  return 1;
}

// A graph and its store (null where GraphStore finds none).
struct GraphPixels {
  int graph;
  Image2DRecord* part = nullptr;
  ImageSurface* store = nullptr;
  explicit GraphPixels(int handle) : graph(handle) { GraphStore(handle, &part, &store); }
  GraphPixels(int handle, Image2DRecord* p, ImageSurface* s) : graph(handle), part(p), store(s) {}
};

template <typename Render>
int RenderOnTarget(const GraphPixels& source, const LibRect& affected, Render render) {
  TargetAccess t;
  if (!OpenTarget(&t, affected)) return -1;
  SourceAccess s;
  if (!OpenSource(&s, source.graph, source.part, source.store)) {
    CloseTarget(&t, {0, 0, 0, 0});
    return -1;
  }
  // A software screen hands over its own MEMIMG. Anything else is drawn through the view that
  // OpenTarget built.
  render(t.image ? t.image : &t.view, s.image, RendererState());
  CloseSource(&s);
  // Closing with the affected rectangle writes back a staged target and shows that region on a
  // front buffer.
  CloseTarget(&t, affected);
  return 0;
}

}  // namespace

int FastCopyCount() { return Draw().fastCopies; }

int DrawGraph(int x, int y, int graph, int trans) {
  // While graphs reload, draws do nothing and report success.
  if (Graphs().reloading) return 0;
  // Clamping keeps x + width and y + height from overflowing.
  x = ClampCoord(x), y = ClampCoord(y);
  GraphRecord* g = GraphFromHandle(graph);
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  if (!g || !GraphStoreOf(*g, &part, &s)) return -1;
  const DrawState& d = Draw();
  if (d.areaEmpty) return 0;
  // dest stays in draw-target coordinates. The offset is added only when buffers are addressed.
  const LibRect dest = Intersect({x, y, x + part->width, y + part->height}, d.area);
  if (IsEmpty(dest)) return 0;
  if (TryFastCopy(*g, *s, *part, x, y, dest, trans)) return 0;
  const GraphPixels source(graph, part, s);
  return RenderOnTarget(source, Offset(dest), [&](MEMIMG* dst, const MEMIMG* src, const MemImgDrawState& st) {
    // The renderer gets the unclipped position plus the offset and clips to the area carried in
    // RendererState.
    MemImgDraw(dst, src, x + d.offsetX, y + d.offsetY, trans, st);
  });
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int graph, int trans) {
  if (Graphs().reloading) return 0;
  x1 = ClampCoord(x1), y1 = ClampCoord(y1), x2 = ClampCoord(x2), y2 = ClampCoord(y2);
  GraphRecord* g = GraphFromHandle(graph);
  if (!g) return -1;
  const DrawState& d = Draw();
  if (d.areaEmpty) return 0;
  const bool mirrorX = x2 < x1, mirrorY = y2 < y1;
  // Reversed corners are put in order for clipping. For example, x1 = 100 and x2 = 50 give left 50
  // and right 100, with mirrorX set.
  const LibRect ordered{mirrorX ? x2 : x1, mirrorY ? y2 : y1, mirrorX ? x1 : x2, mirrorY ? y1 : y2};
  // An unmirrored stretch to the graph's own size is handed to DrawGraph, which can take the fast
  // copy.
  if (!mirrorX && !mirrorY && ordered.right - ordered.left == g->width && ordered.bottom - ordered.top == g->height) {
    return DrawGraph(x1, y1, graph, trans);
  }
  const LibRect clip = Intersect(ordered, d.area);
  // Unlike DrawGraph, a stretch that falls entirely outside the area returns -1.
  if (IsEmpty(clip)) return -1;
  // The 16.16 step (size x 65536) must fit in 32 bits.
  if (ordered.right - ordered.left > kMaxStretch || ordered.bottom - ordered.top > kMaxStretch) return -1;
  // The corners keep their original order, so the renderer still sees which axes are mirrored.
  const LibRect corners = Offset({x1, y1, x2, y2});
  const GraphPixels source(graph);
  return RenderOnTarget(source, Offset(clip), [&](MEMIMG* dst, const MEMIMG* src, const MemImgDrawState& st) {
    MemImgDrawScaled(dst, src, corners, trans, st);
  });
}

int DrawGraphMirrored(int x, int y, int graph, int trans) {
  GraphRecord* g = GraphFromHandle(graph);
  // A missing graph during a reload counts as success, as it does in the other draw calls.
  if (!g) return Graphs().reloading ? 0 : -1;
  x = ClampCoord(x), y = ClampCoord(y);
  // Swapping the x corners mirrors the graph horizontally. For example, x = 10 with width 32 gives
  // corners 42 to 10.
  return DrawGraphStretched(x + g->width, y, x, y + g->height, graph, trans);
}

int DrawGraphRotatedCentred(double centreX, double centreY, double scale, double angle, int graph, int trans,
                            int turn) {
  if (Graphs().reloading) return 0;
  // The corners are rotated around the truncated centre, which is the same centre the renderer
  // receives.
  const int cx = TruncToInt(centreX), cy = TruncToInt(centreY);
  GraphRecord* g = GraphFromHandle(graph);
  if (!g) return -1;
  const DrawState& d = Draw();
  if (d.areaEmpty) return 0;
  // The bounding box of the rotated corners, widened by 5 pixels.
  const double hw = g->width * scale / 2, hh = g->height * scale / 2, c = std::cos(angle), s = std::sin(angle);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& [px, py] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
    // Each half-size corner is rotated by angle about the centre. For a 64 by 32 graph at scale 1
    // and angle 0, this gives cx - 32 to cx + 32 and cy - 16 to cy + 16, which the 5-pixel margin
    // widens to cx - 37 to cx + 37.
    const double rx = cx + px * c - py * s, ry = cy + px * s + py * c;
    minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
  }
  // The renderer places corners in 18-bit fixed point: they must stay within
  // 8192 pixels of the origin (this also refuses NaN and infinite arguments).
  constexpr double kFixedLimit = 8191.0;
  // The test is written negated so that any NaN comparison fails it.
  if (!(minX > -kFixedLimit && minY > -kFixedLimit && maxX < kFixedLimit && maxY < kFixedLimit)) return -1;
  const LibRect box = Intersect({TruncToInt(std::floor(minX)) - 5, TruncToInt(std::floor(minY)) - 5,
                                 TruncToInt(std::ceil(maxX)) + 5, TruncToInt(std::ceil(maxY)) + 5},
                                d.area);
  if (IsEmpty(box)) return 0;
  const GraphPixels source(graph);
  return RenderOnTarget(source, Offset(box), [&](MEMIMG* dst, const MEMIMG* src, const MemImgDrawState& st) {
    MemImgDrawRotated(dst, src, cx + d.offsetX, cy + d.offsetY, angle, scale, turn, trans, st);
  });
}

}  // namespace gamelib
