// Fills of rectangles and spans with the blend rules, and conversion into
// memory of another format.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/memimg/cover.h"
#include "graphics/memimg/loops.h"

namespace gamelib {
namespace {

using render::Op;
using render::PixelKind;

// An image counts as valid only when its initialised field holds kMemImgMarker; the public fills
// return -1 for anything else.
bool Valid(const MEMIMG* img) { return img && img->initialised == kMemImgMarker; }

// One row of a plain fill, 64 bytes per step: a loop of single 16-byte
// stores runs at half speed or full speed depending on where the code lands.
template <typename Pixel>
void FillRow(Pixel* d, int n, Pixel value) {
  // The block holds 16 bytes of the colour: 8 pixels of a 16-bit kind or 4 of a 32-bit one.
  Pixel pixels[16 / sizeof(Pixel)];
  std::fill_n(pixels, 16 / sizeof(Pixel), value);
  render::Block16 b;
  std::memcpy(&b, pixels, 16);
  auto* out = reinterpret_cast<uint8_t*>(d);
  const size_t bytes = static_cast<size_t>(n) * sizeof(Pixel);
  size_t i = 0;
  // For example, n = 37 16-bit pixels is 74 bytes: one 64-byte step, no 16-byte step (64 + 16 >
  // 74), then pixels 32 to 36 singly.
  for (; i + 64 <= bytes; i += 64) {
    std::memcpy(out + i, &b, 16);
    std::memcpy(out + i + 16, &b, 16);
    std::memcpy(out + i + 32, &b, 16);
    std::memcpy(out + i + 48, &b, 16);
  }
  for (; i + 16 <= bytes; i += 16) std::memcpy(out + i, &b, 16);
  // i is always a multiple of 16, so i / sizeof(Pixel) is the first pixel not yet written.
  for (size_t x = i / sizeof(Pixel); x < static_cast<size_t>(n); ++x) d[x] = value;
}

// One row of n pixels under op O.
template <PixelKind Kind, Op O>
void FillPixels(render::PixelOf<Kind>* d, int n, uint32_t color, const render::Context& ctx) {
  using B = render::Blend<Kind, O, false, false>;
  using Pixel = render::PixelOf<Kind>;
  // A copy ignores the destination, so the row is a plain fill; every other op reads each pixel
  // and blends the colour in with factor 0.
  if constexpr (O == Op::Copy) {
    FillRow(d, n, static_cast<Pixel>(color));
  } else {
    for (int x = 0; x < n; ++x) d[x] = B::Opaque(d[x], color, 0, ctx);
  }
}

// One row of n alpha cells covered by the colour op O gives their colours.
template <PixelKind Kind, Op O>
void CoverPixels(uint32_t* d, int n, uint32_t color, const render::Context& ctx, int coverage) {
  using B = render::Blend<Kind, O, false, false>;
  using Pixel = render::PixelOf<Kind>;
  constexpr int kind = Kind == PixelKind::Rgb565 ? MEMIMG_16BIT : MEMIMG_32BIT;
  constexpr uint32_t colourBits = Kind == PixelKind::Rgb565 ? 0xFFFF : 0xFFFFFF;
  // Only the colour bits (the low half, or the low 24 bits) are blended; CoverCell then lays the
  // drawn colour over the whole cell, alpha included, at the plan's coverage.
  for (int x = 0; x < n; ++x) {
    const uint32_t drawn = B::Opaque(static_cast<Pixel>(d[x] & colourBits), color, 0, ctx);
    d[x] = render::CoverCell(kind, d[x], drawn & colourBits, coverage);
  }
}

// What a fill writes, chosen once: the op, the colour after the brightness,
// and for an alpha image that takes draws its coverage.
struct FillPlan {
  Op op = Op::Copy;
  uint32_t color = 0;
  render::Context ctx;
  bool cover = false;
  // Stays 255 unless FillCoverage lowers it for BlendAlpha.
  int coverage = 255;
};

// The rows of a rectangle as spans, made as they are read.
struct RectRows {
  LibRect r;
  // One span per row of r, built on demand so a rectangle fill needs no list; r is non-empty when
  // it gets here.
  size_t size() const { return static_cast<size_t>(r.bottom - r.top); }
  MemImgSpan operator[](size_t i) const { return {r.top + static_cast<int>(i), r.left, r.right}; }
};

// Every row of rows (a RectRows or a list of spans) under op O; the choice
// between covering and filling is made once, outside the rows.
template <PixelKind Kind, Op O, typename Rows>
void FillRows(MEMIMG* img, const Rows& rows, const FillPlan& plan) {
  const auto each = [&](auto write) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const MemImgSpan s = rows[i];
      write(MemImgRow(img, s.y), s.left, s.right - s.left);
    }
  };
  // The cover-or-fill test runs once per call, not once per row.
  if (plan.cover) {
    each([&](uint8_t* row, int left, int n) {
      CoverPixels<Kind, O>(reinterpret_cast<uint32_t*>(row) + left, n, plan.color, plan.ctx, plan.coverage);
    });
  } else {
    each([&](uint8_t* row, int left, int n) {
      FillPixels<Kind, O>(reinterpret_cast<render::PixelOf<Kind>*>(row) + left, n, plan.color, plan.ctx);
    });
  }
}

template <PixelKind Kind, typename Rows>
void FillKind(MEMIMG* img, const Rows& rows, const FillPlan& plan) {
  switch (plan.op) {
    case Op::Copy: FillRows<Kind, Op::Copy>(img, rows, plan); break;
    case Op::Alpha: FillRows<Kind, Op::Alpha>(img, rows, plan); break;
    case Op::Add: FillRows<Kind, Op::Add>(img, rows, plan); break;
    case Op::AddFull: FillRows<Kind, Op::AddFull>(img, rows, plan); break;
    case Op::Sub: FillRows<Kind, Op::Sub>(img, rows, plan); break;
    case Op::SubFull: FillRows<Kind, Op::SubFull>(img, rows, plan); break;
    // Any op other than the six listed goes to the Mul instantiation.
    default: FillRows<Kind, Op::Mul>(img, rows, plan); break;
  }
}

// The fill colour scaled by the brightness (16-bit: field x b >> 8).
uint32_t Brighten(int kind, uint32_t c, uint32_t brightness) {
  const uint32_t br = (brightness >> 16) & 0xFF, bg = (brightness >> 8) & 0xFF, bb = brightness & 0xFF;
  if (kind == MEMIMG_16BIT) {
    // Each field is multiplied by its byte and shifted by 8: full red 31 at br = 128 gives 31 *
    // 128 >> 8 = 15. The 32-bit path divides by 255 and keeps the top byte.
    return ((((c >> 11) & 31) * br >> 8) << 11) | ((((c >> 5) & 63) * bg >> 8) << 5) | ((c & 31) * bb >> 8);
  }
  const auto scale = [](uint32_t v, uint32_t b) { return static_cast<uint32_t>(render::Div255(static_cast<int>(v * b))); };
  return (c & 0xFF000000u) | (scale((c >> 16) & 0xFF, br) << 16) | (scale((c >> 8) & 0xFF, bg) << 8) |
         scale(c & 0xFF, bb);
}

// False when the blend mode draws nothing.
bool PlanFill(const MEMIMG* img, uint32_t color, const MemImgDrawState& state, FillPlan* plan) {
  // The parameter is clamped to 0..255: 300 becomes 255 and -5 becomes 0.
  const int p = state.blendParam < 0 ? 0 : (state.blendParam > 255 ? 255 : state.blendParam);
  // For BlendAlpha, p = 0 draws nothing and p = 255 is a plain copy. Other modes go through
  // ChooseOp with brightness and view both off, because brightness is folded into the colour
  // below.
  if (state.blendMode == BlendAlpha) {
    if (p == 0) return false;
    plan->op = p == 255 ? Op::Copy : Op::Alpha;
  } else if (!render::ChooseOp(img->kind, state.blendMode, p, false, false, false, &plan->op)) {
    return false;
  }
  // Brightness is applied once to the colour, not to each pixel.
  if ((state.brightness & 0xFFFFFF) != 0xFFFFFF) color = Brighten(img->kind, color, state.brightness);
  // A 16-bit fill keeps only the low half of the colour.
  plan->color = img->kind == MEMIMG_16BIT ? color & 0xFFFF : color;
  plan->ctx.p = p;
  plan->cover = render::Covers(img, state);
  plan->coverage = render::FillCoverage(state.blendMode, p);
  return true;
}

// Clips each span to box (the area inside the image); empty ones are dropped.
std::vector<MemImgSpan> ClipSpans(const MemImgSpan* spans, int count, const LibRect& box) {
  std::vector<MemImgSpan> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const MemImgSpan& s = spans[i];
    // For example, the span {y 5, -3..10} against the box {0, 0, 8, 8} becomes {5, 0..8}. A span
    // whose row lies outside the box, or that is empty after the cut, is dropped.
    const MemImgSpan c{s.y, std::max(s.left, box.left), std::min(s.right, box.right)};
    if (c.y >= box.top && c.y < box.bottom && c.left < c.right) out.push_back(c);
  }
  return out;
}

LibRect AreaInside(const MEMIMG* img, const LibRect& area) {
  // This can be empty when the area lies outside the image; callers check for that.
  return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, img->width),
          std::min(area.bottom, img->height)};
}

// A 16- or 32-bit image with no palette and no alpha: the same test DrawableTarget makes of a
// draw's destination.
bool PlainColourImage(const MEMIMG* img) { return img->kind <= MEMIMG_32BIT && !img->paletteFlag && !img->alphaFlag; }

// Every row of rows under the plan.
template <typename Rows>
int RunFill(MEMIMG* img, const Rows& rows, uint32_t color, const MemImgDrawState& state) {
  FillPlan plan;
  // When there are no rows or the mode draws nothing, the image and its tables are left untouched.
  if (rows.size() == 0 || !PlanFill(img, color, state, &plan)) return 0;
  if (img->kind == MEMIMG_16BIT) FillKind<PixelKind::Rgb565>(img, rows, plan);
  else FillKind<PixelKind::Xrgb8888>(img, rows, plan);
  // Pixels have changed, so the image's derived tables are marked stale.
  MemImgInvalidateTables(img);
  return 0;
}

}  // namespace

int MemImgFill(MEMIMG* img, const LibRect* rect, uint32_t color, const MemImgDrawState& state) {
  if (!Valid(img)) return -1;
  // A null rect means the whole image. It is then cut to the draw area only, not yet to the image.
  LibRect r = rect ? *rect : LibRect{0, 0, img->width, img->height};
  const LibRect& a = state.area;
  if (r.left < a.left) r.left = a.left;
  if (r.top < a.top) r.top = a.top;
  if (r.right > a.right) r.right = a.right;
  if (r.bottom > a.bottom) r.bottom = a.bottom;
  const bool cover = render::Covers(img, state);
  // Palette images, mask kinds and alpha images without coverAlpha are cleared through
  // MemImgClear, which takes no blend state, so the mode and brightness play no part.
  if (!cover && !PlainColourImage(img)) return MemImgClear(img, &r, color);
  const LibRect box = AreaInside(img, r);
  if (box.right <= box.left || box.bottom <= box.top) return 0;
  return RunFill(img, RectRows{box}, color, state);
}

int MemImgFillSpans(MEMIMG* img, const MemImgSpan* spans, int count, uint32_t color, const MemImgDrawState& state) {
  // Spans may be null only when count is 0 or less.
  if (!Valid(img) || (count > 0 && !spans)) return -1;
  const std::vector<MemImgSpan> clipped = ClipSpans(spans, count, AreaInside(img, state.area));
  if (render::Covers(img, state) || PlainColourImage(img)) return RunFill(img, clipped, color, state);
  for (const MemImgSpan& s : clipped) {
    const LibRect row{s.left, s.y, s.right, s.y + 1};
    // One MemImgClear per clipped span, each a rectangle one row high.
    MemImgClear(img, &row, color);
  }
  return 0;
}

namespace {

// One channel's move between formats, as a table over the source field.
struct ChannelMap {
  // The entries are indexed by the source field and already hold the field widened or narrowed and
  // shifted into its destination position.
  uint32_t value[256];
  uint32_t mask;
  int shift;
};

void BuildChannel(ChannelMap* map, uint32_t srcMask, int srcShift, int srcWidth, int dstShift, int dstWidth) {
  map->mask = srcMask;
  map->shift = srcShift;
  // At most 256 entries, because the lookup masks the field index to 8 bits.
  const int n = srcWidth > 8 ? 256 : (1 << srcWidth);
  for (int v = 0; v < n; ++v) {
    uint32_t out = 0;
    if (dstWidth > 0 && srcWidth > 0) {
      // Narrowing drops low bits (8 to 5 bits: 200 >> 3 = 25). Widening rescales to the full range
      // (5 to 8 bits: 31 gives 255, 16 gives 131). A zero width on either side maps every value to
      // 0.
      if (dstWidth <= srcWidth) out = static_cast<uint32_t>(v) >> (srcWidth - dstWidth);
      else out = static_cast<uint32_t>(v) * ((1u << dstWidth) - 1) / ((1u << srcWidth) - 1);
    }
    map->value[v] = out << dstShift;
  }
}

uint32_t SourceColor(const MEMIMG* src, const uint8_t* row, int x) {
  if (src->paletteFlag) return src->palette[row[x]];
  // Alpha images store 32-bit cells even for the 16-bit kind.
  if (src->kind == MEMIMG_32BIT || src->alphaFlag) return reinterpret_cast<const uint32_t*>(row)[x];
  return reinterpret_cast<const uint16_t*>(row)[x];
}

bool SameFormat(const MEMIMG* src, const ColorFormat& f) {
  const ColorFormat& s = *src->format;
  // Palette images never match, since their pixels are indices.
  return !src->paletteFlag && s.ColorBitDepth == f.ColorBitDepth && s.RedMask == f.RedMask &&
         s.GreenMask == f.GreenMask && s.BlueMask == f.BlueMask && s.AlphaMask == f.AlphaMask;
}

}  // namespace

int MemImgConvert(const MEMIMG* src, void* dst, int dstPitch, const ColorFormat& f, const LibRect& rect) {
  // Output pixel (x, y) goes at y * dstPitch + x * PixelByte, at the source's own coordinates
  // rather than relative to rect.
  if (!Valid(src) || !dst || src->kind > MEMIMG_32BIT) return -1;
  if (f.PixelByte != 2 && f.PixelByte != 4) return -1;
  LibRect r = rect;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > src->width) r.right = src->width;
  if (r.bottom > src->height) r.bottom = src->height;
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  uint8_t* out = static_cast<uint8_t*>(dst);
  const int srcBytes = MemImgPixelBytes(src->kind, src->paletteFlag, src->alphaFlag);
  if (SameFormat(src, f)) {
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(out + static_cast<intptr_t>(y) * dstPitch + r.left * f.PixelByte, MemImgRow(src, y) + r.left * srcBytes,
                  static_cast<size_t>(r.right - r.left) * f.PixelByte);
    return 0;
  }
  const ColorFormat& s = *src->format;
  // All 3 or 4 tables are rebuilt on each call. Being thread_local, conversions on different
  // threads do not share them.
  static thread_local ChannelMap maps[4];
  BuildChannel(&maps[0], s.RedMask, s.RedShift, s.RedWidth, f.RedShift, f.RedWidth);
  BuildChannel(&maps[1], s.GreenMask, s.GreenShift, s.GreenWidth, f.GreenShift, f.GreenWidth);
  BuildChannel(&maps[2], s.BlueMask, s.BlueShift, s.BlueWidth, f.BlueShift, f.BlueWidth);
  const bool alphaFromSource = s.AlphaWidth != 0 && f.AlphaWidth != 0;
  if (alphaFromSource) BuildChannel(&maps[3], s.AlphaMask, s.AlphaShift, s.AlphaWidth, f.AlphaShift, f.AlphaWidth);
  // When alpha is not carried over, a destination alpha field is written all ones; spare bits are
  // always set.
  const uint32_t fixed = f.SpareMask | (f.AlphaWidth != 0 && !alphaFromSource ? f.AlphaMask : 0);
  const int channels = alphaFromSource ? 4 : 3;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* row = MemImgRow(src, y);
    uint8_t* o = out + static_cast<intptr_t>(y) * dstPitch;
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t c = SourceColor(src, row, x);
      uint32_t v = fixed;
      // For example, a 5:6:5 red of 31 is (c & 0xF800) >> 11 = 31, and its entry for an 8-bit red
      // at shift 16 is 255 << 16.
      for (int i = 0; i < channels; ++i) v |= maps[i].value[((c & maps[i].mask) >> maps[i].shift) & 0xFF];
      if (f.PixelByte == 2) reinterpret_cast<uint16_t*>(o)[x] = static_cast<uint16_t>(v);
      else reinterpret_cast<uint32_t*>(o)[x] = v;
    }
  }
  return 0;
}

}  // namespace gamelib
