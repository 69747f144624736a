// The draws: clip, choose the loop once, run it.
#include <algorithm>
#include <cmath>

#include "core/alloc.h"
#include "graphics/memimg/cover.h"
#include "graphics/memimg/pixel_ops.h"
#include "graphics/memimg/spans.h"

namespace gamelib {
namespace {

using render::Choice;
using render::Job;
using render::LoopFn;
using render::Op;
using render::Storage;
using render::Trans;

bool Valid(const MEMIMG* img) { return img && img->initialised == kMemImgMarker; }

bool DrawableTarget(const MEMIMG* dst, const MEMIMG* src) {
  if (!Valid(dst) || !Valid(src)) return false;
  if (dst->kind > MEMIMG_32BIT || dst->kind != src->kind) return false;
  return !dst->paletteFlag && !dst->alphaFlag;
}

LibRect Intersect(LibRect a, const LibRect& b) {
  if (a.left < b.left) a.left = b.left;
  if (a.top < b.top) a.top = b.top;
  if (a.right > b.right) a.right = b.right;
  if (a.bottom > b.bottom) a.bottom = b.bottom;
  return a;
}

bool Empty(const LibRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// An alpha destination that takes draws gets the draw through DrawCovering;
// false for every other destination.
template <typename Draw>
bool Covered(MEMIMG* dst, const MEMIMG* src, int trans, const MemImgDrawState& state, const Draw& draw, int* result) {
  if (!Valid(dst) || !Valid(src) || !render::Covers(dst, state)) return false;
  *result = render::DrawCovering(
      dst, src, trans, state,
      [](const void* call, MEMIMG* d, const MEMIMG* s, int t, const MemImgDrawState& st) {
        return (*static_cast<const Draw*>(call))(d, s, t, st);
      },
      &draw);
  return true;
}

// The draw area, never beyond the destination.
LibRect ClipArea(const MEMIMG* dst, const MemImgDrawState& state) {
  return Intersect(state.area, LibRect{0, 0, dst->width, dst->height});
}

Storage StorageOf(const MEMIMG* src) {
  if (src->paletteFlag) return Storage::Palette;
  return src->alphaFlag ? Storage::Alpha : Storage::Plain;
}

bool BrightnessOn(const MemImgDrawState& s) { return (s.brightness & 0xFFFFFF) != 0xFFFFFF; }

// The blend view's factor for every source pixel: the table entry of the
// view pixel's blue channel (a mask view: its byte).
class Factors {
 public:
  Factors(const MEMIMG* src, const MemImgDrawState& state) {
    const MEMIMG* view = state.blendView;
    if (!view || !state.blendTable || !Valid(view) || view->width < src->width || view->height < src->height) return;
    data_ = static_cast<uint8_t*>(GL_ALLOC(static_cast<size_t>(src->width) * src->height));
    if (!data_) return;
    for (int y = 0; y < src->height; ++y) {
      const uint8_t* row = MemImgRow(view, y);
      for (int x = 0; x < src->width; ++x) data_[y * src->width + x] = state.blendTable[IndexAt(view, row, x)];
    }
    pitch_ = src->width;
  }
  ~Factors() {
    if (data_) GL_FREE(data_);
  }
  Factors(const Factors&) = delete;
  Factors& operator=(const Factors&) = delete;
  bool present() const { return data_ != nullptr; }
  const uint8_t* data() const { return data_; }
  int pitch() const { return pitch_; }

 private:
  static int Blue(int kind, uint32_t colour) {
    return kind == MEMIMG_32BIT ? static_cast<int>(colour & 0xFF) : static_cast<int>(colour & 0x1F) * 255 / 31;
  }
  static int IndexAt(const MEMIMG* view, const uint8_t* row, int x) {
    if (view->kind == MEMIMG_MASK8) return row[x];
    if (view->paletteFlag) return Blue(view->kind, view->palette[row[x]]);
    if (view->kind == MEMIMG_32BIT || view->alphaFlag) return Blue(view->kind, reinterpret_cast<const uint32_t*>(row)[x]);
    return Blue(view->kind, reinterpret_cast<const uint16_t*>(row)[x]);
  }
  uint8_t* data_ = nullptr;
  int pitch_ = 0;
};

// Brightness, parameter, key, palette and view of a draw; false when the
// mode draws nothing.
bool Prepare(const MEMIMG* src, const MemImgDrawState& state, Trans trans, const Factors& factors, Job* job,
             Choice* choice) {
  const bool bright = BrightnessOn(state);
  const int p = state.blendParam < 0 ? 0 : (state.blendParam > 255 ? 255 : state.blendParam);
  choice->storage = StorageOf(src);
  choice->bright = bright;
  choice->view = factors.present();
  choice->trans = trans;
  const bool plainNoTrans = choice->storage == Storage::Plain && trans == Trans::None;
  if (!render::ChooseOp(src->kind, state.blendMode, p, bright, choice->view, plainNoTrans, &choice->op)) return false;
  render::Context& ctx = job->ctx;
  ctx.p = p;
  ctx.bright[0] = static_cast<int>((state.brightness >> 16) & 0xFF);
  ctx.bright[1] = static_cast<int>((state.brightness >> 8) & 0xFF);
  ctx.bright[2] = static_cast<int>(state.brightness & 0xFF);
  ctx.key = src->transColor;
  ctx.palette = src->palette;
  ctx.a6 = static_cast<uint16_t>(p >> 2);
  ctx.factors = factors.data();
  ctx.factorPitch = factors.pitch();
  ctx.spans = render::ActiveSpans();
  return true;
}

LoopFn PickUnscaled(int kind, const Choice& c) {
  return kind == MEMIMG_16BIT ? render::PickUnscaled16(c) : render::PickUnscaled32(c);
}
LoopFn PickScaled(int kind, const Choice& c) {
  return kind == MEMIMG_16BIT ? render::PickScaled16(c) : render::PickScaled32(c);
}
LoopFn PickRotated(int kind, const Choice& c) {
  return kind == MEMIMG_16BIT ? render::PickRotated16(c) : render::PickRotated32(c);
}

uint8_t* PixelAt(const MEMIMG* img, int x, int y) {
  return MemImgRow(img, y) + x * MemImgPixelBytes(img->kind, img->paletteFlag, img->alphaFlag);
}

// The loops write the rectangle r of dst and read src from its first pixel.
void Place(Job* job, MEMIMG* dst, const MEMIMG* src, const LibRect& r) {
  job->dst = PixelAt(dst, r.left, r.top);
  job->dstPitch = dst->pitch;
  job->src = src->pixels;
  job->srcPitch = src->pitch;
  job->width = r.right - r.left;
  job->height = r.bottom - r.top;
}

// One axis of a scaled draw: first source index, countdown and direction.
struct Axis {
  int start, count, dir, step;
};

Axis ScaleAxis(int a, int b, int srcSize, int clipStart) {
  const bool mirrored = b < a;
  const int lo = mirrored ? b : a, hi = mirrored ? a : b;
  uint32_t step = static_cast<uint32_t>(hi - lo) * 65536u / static_cast<uint32_t>(srcSize);
  if (step == 0) step = 1;
  const uint32_t offset = static_cast<uint32_t>(clipStart - lo) << 16;
  Axis axis;
  axis.step = static_cast<int>(step);
  const int index = static_cast<int>(offset / step);
  axis.count = static_cast<int>(step - offset % step);
  axis.dir = mirrored ? -1 : 1;
  axis.start = mirrored ? srcSize - index - 1 : index;
  return axis;
}

}  // namespace

int MemImgDraw(MEMIMG* dst, const MEMIMG* src, int x, int y, int trans, const MemImgDrawState& state) {
  int covered = 0;
  const auto again = [x, y](MEMIMG* d, const MEMIMG* s, int t, const MemImgDrawState& st) {
    return MemImgDraw(d, s, x, y, t, st);
  };
  if (Covered(dst, src, trans, state, again, &covered)) return covered;
  if (!DrawableTarget(dst, src)) return 0;
  const LibRect whole{x, y, x + src->width, y + src->height};
  const LibRect r = Intersect(whole, ClipArea(dst, state));
  if (Empty(r)) return 0;
  // The run table's classes are exactly the per-pixel tests, so a clipped
  // draw may use it too: its runs are cut to the clip.
  Trans tr = Trans::None;
  if (trans) tr = (src->runTableValid && src->runTable) ? Trans::Runs : Trans::PerPixel;
  Factors factors(src, state);
  Job job;
  Choice choice;
  if (!Prepare(src, state, tr, factors, &job, &choice)) return 0;
  Place(&job, dst, src, r);
  job.srcX = r.left - x;
  job.srcY = r.top - y;
  job.runs = src->runTable;
  job.runPixels = tr == Trans::Runs ? src->runPixels : nullptr;
  job.cutRuns = r.left != whole.left || r.right != whole.right;
  job.stretches = tr == Trans::Runs && src->alphaFlag ? MemImgRowStretches(src) : nullptr;
  if (LoopFn fn = PickUnscaled(dst->kind, choice)) fn(job);
  MemImgInvalidateTables(dst);
  return 0;
}

int MemImgDrawScaled(MEMIMG* dst, const MEMIMG* src, const LibRect& rect, int trans, const MemImgDrawState& state) {
  int covered = 0;
  const auto again = [&rect](MEMIMG* d, const MEMIMG* s, int t, const MemImgDrawState& st) {
    return MemImgDrawScaled(d, s, rect, t, st);
  };
  if (Covered(dst, src, trans, state, again, &covered)) return covered;
  if (!DrawableTarget(dst, src)) return 0;
  const int left = rect.left < rect.right ? rect.left : rect.right;
  const int right = rect.left < rect.right ? rect.right : rect.left;
  const int top = rect.top < rect.bottom ? rect.top : rect.bottom;
  const int bottom = rect.top < rect.bottom ? rect.bottom : rect.top;
  if (rect.left < rect.right && rect.top < rect.bottom && right - left == src->width && bottom - top == src->height)
    return MemImgDraw(dst, src, left, top, trans, state);
  const LibRect r = Intersect(LibRect{left, top, right, bottom}, ClipArea(dst, state));
  if (Empty(r)) return 0;
  Factors factors(src, state);
  Job job;
  Choice choice;
  if (!Prepare(src, state, trans ? Trans::PerPixel : Trans::None, factors, &job, &choice)) return 0;
  const Axis ax = ScaleAxis(rect.left, rect.right, src->width, r.left);
  const Axis ay = ScaleAxis(rect.top, rect.bottom, src->height, r.top);
  Place(&job, dst, src, r);
  job.srcX = ax.start;
  job.srcY = ay.start;
  job.countX = ax.count;
  job.countY = ay.count;
  job.stepX = ax.step;
  job.stepY = ay.step;
  job.dirX = ax.dir;
  job.dirY = ay.dir;
  if (LoopFn fn = PickScaled(dst->kind, choice)) fn(job);
  MemImgInvalidateTables(dst);
  return 0;
}

namespace {

constexpr float kUnit = 1 << render::kRotatedFraction;

int64_t Fixed(double value) { return static_cast<int64_t>(static_cast<float>(value) * kUnit); }

struct Rotation {
  int64_t cosA, sinA, cosN, sinN;  // of a and of -a, fixed point
  float k;
  int w, h, cx, cy;
};

// Bounding box of the four rotated corners, widened as the walk expects.
LibRect RotatedBox(const Rotation& rot) {
  const float hw = static_cast<float>(rot.w) * rot.k / 2, hh = static_cast<float>(rot.h) * rot.k / 2;
  const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh};
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (int i = 0; i < 4; ++i) {
    const int64_t x = static_cast<int64_t>(xs[i] * static_cast<float>(rot.cosA) - ys[i] * static_cast<float>(rot.sinA)) +
                      (static_cast<int64_t>(rot.cx) << render::kRotatedFraction);
    const int64_t y = static_cast<int64_t>(xs[i] * static_cast<float>(rot.sinA) + ys[i] * static_cast<float>(rot.cosA)) +
                      (static_cast<int64_t>(rot.cy) << render::kRotatedFraction);
    minX = x < minX ? x : minX;
    maxX = x > maxX ? x : maxX;
    minY = y < minY ? y : minY;
    maxY = y > maxY ? y : maxY;
  }
  auto toPixel = [](int64_t v) { return static_cast<int>(v / (int64_t{1} << render::kRotatedFraction)); };
  return LibRect{toPixel(minX) - 2, toPixel(minY) - 2, toPixel(maxX) + 4, toPixel(maxY) + 4};
}

// A fixed-point length divided by the scale in single precision, truncated.
int64_t Scaled(int64_t n, float k) { return static_cast<int64_t>(static_cast<float>(n) / k); }

// The source position of the destination pixel (px, py): its offset from the
// centre point turned back by the angle and divided by the scale, from the
// source's centre pixel.
struct SourcePoint {
  int64_t u, v;
};
SourcePoint SourceOf(const Rotation& rot, int px, int py) {
  const int64_t dx = int64_t{px} - rot.cx, dy = int64_t{py} - rot.cy;
  return {Scaled(rot.cosN * dx - rot.sinN * dy, rot.k) + (int64_t{rot.w >> 1} << render::kRotatedFraction),
          Scaled(rot.cosN * dy + rot.sinN * dx, rot.k) + (int64_t{rot.h >> 1} << render::kRotatedFraction)};
}

// The walk over the box r: from the source position of its top-left pixel,
// rows start the difference to its bottom-left corner over its height
// (integer division) apart, and a row steps by the forward cosine and minus
// the forward sine over the scale.
void Walk(const Rotation& rot, const LibRect& r, Job* job) {
  const SourcePoint first = SourceOf(rot, r.left, r.top), below = SourceOf(rot, r.left, r.bottom);
  const int height = r.bottom - r.top;
  job->u0 = first.u;
  job->v0 = first.v;
  job->rowU = (below.u - first.u) / height;
  job->rowV = (below.v - first.v) / height;
  job->stepU = Scaled(rot.cosA, rot.k);
  job->stepV = Scaled(-rot.sinA, rot.k);
}

}  // namespace

int MemImgDrawRotated(MEMIMG* dst, const MEMIMG* src, int centerX, int centerY, double angle, double scale, int turn,
                      int trans, const MemImgDrawState& state) {
  int covered = 0;
  const auto again = [=](MEMIMG* d, const MEMIMG* s, int t, const MemImgDrawState& st) {
    return MemImgDrawRotated(d, s, centerX, centerY, angle, scale, turn, t, st);
  };
  if (Covered(dst, src, trans, state, again, &covered)) return covered;
  if (!DrawableTarget(dst, src)) return 0;
  if (!(scale > 0) || !std::isfinite(angle)) return 0;
  Rotation rot;
  rot.cosA = Fixed(std::cos(angle));
  rot.sinA = Fixed(std::sin(angle));
  rot.cosN = Fixed(std::cos(-angle));
  rot.sinN = Fixed(std::sin(-angle));
  // Held where every source position of the walk fits in 64 bits: below a
  // billionth of its size a graph has shrunk to its centre pixel anyway, and
  // one grown past 2^20 pixels is refused (its corners are off any target).
  rot.k = std::max(static_cast<float>(scale), 1e-9f);
  if (!(static_cast<double>(rot.k) * std::max(src->width, src->height) < (1 << 20))) return 0;
  rot.w = src->width;
  rot.h = src->height;
  rot.cx = centerX;
  rot.cy = centerY;
  const LibRect r = Intersect(RotatedBox(rot), ClipArea(dst, state));
  if (Empty(r)) return 0;
  Factors factors(src, state);
  Job job;
  Choice choice;
  if (!Prepare(src, state, trans ? Trans::PerPixel : Trans::None, factors, &job, &choice)) return 0;
  Walk(rot, r, &job);
  job.uLimit = static_cast<uint64_t>(src->width) << render::kRotatedFraction;
  job.vLimit = static_cast<uint64_t>(src->height) << render::kRotatedFraction;
  job.columnBase = turn ? src->width - 1 : 0;
  job.columnSign = turn ? -1 : 1;
  Place(&job, dst, src, r);
  if (LoopFn fn = PickRotated(dst->kind, choice)) fn(job);
  MemImgInvalidateTables(dst);
  return 0;
}

}  // namespace gamelib
