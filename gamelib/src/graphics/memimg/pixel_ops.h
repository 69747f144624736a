// The per-pixel arithmetic of the renderer, as inline templates. Every loop of
// the family is an instance over (kind, source storage, op, brightness, blend
// view, transparency handling), so the choice is made once per draw and the
// loops themselves carry no branch on any of these.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/memimg.h"

namespace gamelib::render {

enum class Storage { Plain, Palette, Alpha };
enum class Trans { None, PerPixel, Runs };

// The blend mode as a loop sees it: mode 1 on 16-bit without brightness and
// view uses the 6-bit blend, or the halving shortcut at p = 128 without
// transparency; add and subtract at p = 255 without a view need no product.
enum class Op { Copy, Alpha, Alpha16Six, Half16, Add, AddFull, Sub, SubFull, Mul };

// Exact i * j / 255 for 0 <= i * j <= 65025 (equal to the product table).
inline int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }

// The 6-bit blend (a s + (63 - a) d) / 63 for a, s, d in 0..63, equal to the
// blend table entry B[a][s][d]. The sum stays below 4096, where
// (x + 1 + (x >> 6)) >> 6 is exactly x / 63; everything fits in 16 bits, so
// the loops around it vectorise on 16-bit lanes instead of gathering from
// the table.
inline uint16_t Blend6(uint16_t a, uint16_t s, uint16_t d) {
  const uint16_t x = static_cast<uint16_t>(a * s + (63 - a) * d);
  const uint16_t y = static_cast<uint16_t>(x + 1 + (x >> 6));
  return static_cast<uint16_t>(y >> 6);
}

struct SpanSet;

struct Context {
  int p = 255;                  // blend parameter
  int bright[3] = {255, 255, 255};  // red, green, blue
  uint32_t key = 0;             // transparent colour (palette images: index)
  const uint32_t* palette = nullptr;
  uint16_t a6 = 0;                        // p >> 2, the 6-bit blend weight
  const uint8_t* factors = nullptr;       // blend view factor per source pixel, row-major
  int factorPitch = 0;
  const SpanSet* spans = nullptr;         // the SIMD spans of the draw (ActiveSpans), or none
};

// The two pixel kinds the draws accept (MEMIMG_16BIT and MEMIMG_32BIT), as
// the loops' template parameter.
enum class PixelKind { Rgb565, Xrgb8888 };

template <PixelKind Kind> struct KindTraits;
template <> struct KindTraits<PixelKind::Rgb565> {
  using Pixel = uint16_t;
  static constexpr int max[3] = {31, 63, 31};
  static constexpr int bits[3] = {5, 6, 5};
  static void Split(uint32_t c, int ch[3]) {
    ch[0] = (c >> 11) & 31;
    ch[1] = (c >> 5) & 63;
    ch[2] = c & 31;
  }
  static Pixel Join(const int ch[3], uint32_t) { return static_cast<Pixel>((ch[0] << 11) | (ch[1] << 5) | ch[2]); }
};
template <> struct KindTraits<PixelKind::Xrgb8888> {
  using Pixel = uint32_t;
  static constexpr int max[3] = {255, 255, 255};
  static constexpr int bits[3] = {8, 8, 8};
  static void Split(uint32_t c, int ch[3]) {
    ch[0] = (c >> 16) & 255;
    ch[1] = (c >> 8) & 255;
    ch[2] = c & 255;
  }
  static Pixel Join(const int ch[3], uint32_t old) {
    return (old & 0xFF000000u) | (static_cast<uint32_t>(ch[0]) << 16) | (static_cast<uint32_t>(ch[1]) << 8) |
           static_cast<uint32_t>(ch[2]);
  }
};

// What a source cell holds, and how to read colour, alpha and the value the
// transparent colour is compared with.
template <PixelKind Kind, Storage St> struct SourceTraits;
template <PixelKind Kind> struct SourceTraits<Kind, Storage::Plain> {
  using Cell = typename KindTraits<Kind>::Pixel;
  static uint32_t Color(Cell c, const Context&) { return c; }
  static int AlphaOf(Cell) { return 255; }
};
template <PixelKind Kind> struct SourceTraits<Kind, Storage::Palette> {
  using Cell = uint8_t;
  static uint32_t Color(Cell c, const Context& ctx) { return ctx.palette[c]; }
  static int AlphaOf(Cell) { return 255; }
};
template <> struct SourceTraits<PixelKind::Rgb565, Storage::Alpha> {
  using Cell = uint32_t;
  static uint32_t Color(Cell c, const Context&) { return c & 0xFFFF; }
  static int AlphaOf(Cell c) { return (c >> 16) & 0xFF; }
};
template <> struct SourceTraits<PixelKind::Xrgb8888, Storage::Alpha> {
  using Cell = uint32_t;
  static uint32_t Color(Cell c, const Context&) { return c | 0xFF000000u; }
  static int AlphaOf(Cell c) { return c >> 24; }
};

// Brightness: s' = P[b][s] per channel.
template <PixelKind Kind, bool Bright>
inline void SourceChannels(uint32_t s, const Context& ctx, int ch[3]) {
  KindTraits<Kind>::Split(s, ch);
  if constexpr (Bright) {
    for (int i = 0; i < 3; ++i) ch[i] = Div255(ctx.bright[i] * ch[i]);
  }
}

template <PixelKind Kind, Op O, bool Bright, bool View> struct Blend {
  using K = KindTraits<Kind>;
  using Pixel = typename K::Pixel;

  // The colour as the opaque formula writes it in copy mode.
  static Pixel Opaque(Pixel d, uint32_t s, int f, const Context& ctx) {
    if constexpr (O == Op::Copy && !Bright && !View) {
      return static_cast<Pixel>(s);
    } else if constexpr (O == Op::Copy && !View) {
      int sc[3];
      SourceChannels<Kind, Bright>(s, ctx, sc);
      return K::Join(sc, s);
    } else if constexpr (Kind == PixelKind::Xrgb8888 && O == Op::Alpha && !Bright && !View) {
      const uint32_t p = static_cast<uint32_t>(ctx.p), q = 256 - p;
      const uint32_t rb = (((d & 0xFF00FFu) * q + (s & 0xFF00FFu) * p) >> 8) & 0xFF00FFu;
      const uint32_t g = (((d & 0xFF00u) * q + (s & 0xFF00u) * p) >> 8) & 0xFF00u;
      return (d & 0xFF000000u) | rb | g;
    } else if constexpr (O == Op::Half16) {
      return static_cast<Pixel>(((d >> 1) & 0x7BEF) + ((s >> 1) & 0x7BEF));
    } else if constexpr (O == Op::Alpha16Six) {
      const uint16_t a = ctx.a6, s16 = static_cast<uint16_t>(s), d16 = static_cast<uint16_t>(d);
      const uint16_t r = Blend6(a, s16 >> 11, d16 >> 11);
      const uint16_t g = Blend6(a, (s16 >> 5) & 63, (d16 >> 5) & 63);
      const uint16_t b = Blend6(a, s16 & 31, d16 & 31);
      return static_cast<Pixel>((r << 11) | (g << 5) | b);
    } else if constexpr (O == Op::AddFull && !Bright && Kind == PixelKind::Xrgb8888) {
      const uint32_t sc = s & 0xFFFFFFu;
      uint32_t lo = (sc & 0xFF00FFu) + (d & 0xFF00FFu);
      uint32_t hi = ((sc >> 8) & 0xFF00FFu) + ((d >> 8) & 0xFF00FFu);
      const uint32_t lc = lo & 0x1000100u, hc = hi & 0x1000100u;
      lo = (lo | (lc - (lc >> 8))) & 0xFF00FFu;
      hi = (hi | (hc - (hc >> 8))) & 0xFF00FFu;
      return lo | (hi << 8);
    } else if constexpr (O == Op::SubFull && !Bright && Kind == PixelKind::Xrgb8888) {
      // Borrow-catching subtract: a lane that went negative clears to 0.
      const uint32_t sc = s & 0xFFFFFFu;
      uint32_t lo = ((d & 0xFF00FFu) | 0x1000100u) - (sc & 0xFF00FFu);
      uint32_t hi = (((d >> 8) & 0xFF00FFu) | 0x1000100u) - ((sc >> 8) & 0xFF00FFu);
      const uint32_t lk = lo & 0x1000100u, hk = hi & 0x1000100u;
      lo &= (lk - (lk >> 8)) & 0xFF00FFu;
      hi &= (hk - (hk >> 8)) & 0xFF00FFu;
      return (d & 0xFF000000u) | lo | (hi << 8);
    } else {
      int sc[3], dc[3];
      SourceChannels<Kind, Bright>(s, ctx, sc);
      K::Split(d, dc);
      for (int i = 0; i < 3; ++i) dc[i] = OpaqueChannel(sc[i], dc[i], i, f, ctx);
      return K::Join(dc, d);
    }
  }

  static Pixel Translucent(Pixel d, uint32_t s, int a, int f, const Context& ctx) {
    if constexpr (Kind == PixelKind::Xrgb8888 && O == Op::Copy && !Bright && !View) {
      const uint32_t p = static_cast<uint32_t>(a), q = 256 - p;
      const uint32_t rb = (((d & 0xFF00FFu) * q + (s & 0xFF00FFu) * p) >> 8) & 0xFF00FFu;
      const uint32_t g = (((d & 0xFF00u) * q + (s & 0xFF00u) * p) >> 8) & 0xFF00u;
      return (d & 0xFF000000u) | rb | g;
    } else {
      int sc[3], dc[3];
      SourceChannels<Kind, Bright>(s, ctx, sc);
      K::Split(d, dc);
      for (int i = 0; i < 3; ++i) dc[i] = TranslucentChannel(sc[i], dc[i], i, a, f, ctx);
      return K::Join(dc, d);
    }
  }

  static int OpaqueChannel(int s, int d, int i, int f, const Context& ctx) {
    const int m = K::max[i];
    if constexpr (O == Op::Copy) {
      if constexpr (View) return d + (((s - d) * f) >> 8);
      return s;
    } else if constexpr (O == Op::Alpha || O == Op::Alpha16Six || O == Op::Half16) {
      if constexpr (View) return d + (((s - d) * ctx.p * f) >> 16);
      if constexpr (Kind == PixelKind::Rgb565) {
        const int k = (s - d) * ctx.p;
        return d + (k < 0 ? -Div255(-k) : Div255(k));
      }
      return d + (((s - d) * ctx.p) >> 8);
    } else if constexpr (O == Op::Add || O == Op::AddFull) {
      const int add = View ? ((s * ctx.p * f) >> 16) : Div255(ctx.p * s);
      return d + add > m ? m : d + add;
    } else if constexpr (O == Op::Sub || O == Op::SubFull) {
      const int sub = View ? ((s * ctx.p * f) >> 16) : Div255(ctx.p * s);
      return d - sub < 0 ? 0 : d - sub;
    } else {
      return (s * d) >> K::bits[i];
    }
  }

  static int TranslucentChannel(int s, int d, int i, int a, int f, const Context& ctx) {
    const int m = K::max[i];
    if constexpr (O == Op::Copy) {
      if constexpr (View) return d + (((s - d) * a * f) >> 16);
      return d + (((s - d) * a) >> 8);
    } else if constexpr (O == Op::Alpha || O == Op::Alpha16Six || O == Op::Half16) {
      if constexpr (View) return d + static_cast<int>((static_cast<int64_t>(s - d) * ctx.p * a * f) >> 24);
      return d + (((s - d) * ctx.p * a) >> 16);
    } else if constexpr (O == Op::Add || O == Op::AddFull) {
      const int add = View ? static_cast<int>((static_cast<int64_t>(s) * a * ctx.p * f) >> 24) : ((s * a * ctx.p) >> 16);
      return d + add > m ? m : d + add;
    } else if constexpr (O == Op::Sub || O == Op::SubFull) {
      const int sub = View ? static_cast<int>((static_cast<int64_t>(s) * a * ctx.p * f) >> 24) : ((s * a * ctx.p) >> 16);
      return d - sub < 0 ? 0 : d - sub;
    } else {
      return (s * a * d) >> (K::bits[i] + 8);
    }
  }
};

// One source cell onto one destination pixel under the transparency rule.
template <PixelKind Kind, Storage St, Op O, bool Bright, bool View, Trans Tr>
inline void Put(typename KindTraits<Kind>::Pixel* d, typename SourceTraits<Kind, St>::Cell c, int f,
                const Context& ctx) {
  using S = SourceTraits<Kind, St>;
  using B = Blend<Kind, O, Bright, View>;
  if constexpr (St == Storage::Alpha) {
    const int a = S::AlphaOf(c);
    if constexpr (Tr != Trans::None) {
      if (a == 0) return;
      if (a == 255) {
        *d = B::Opaque(*d, S::Color(c, ctx), f, ctx);
        return;
      }
    }
    *d = B::Translucent(*d, S::Color(c, ctx), a, f, ctx);
  } else {
    // A keyed pixel is written back unchanged rather than skipped: without
    // the branch the loops around this vectorise.
    const auto old = *d;
    const auto drawn = B::Opaque(old, S::Color(c, ctx), f, ctx);
    if constexpr (Tr != Trans::None) *d = c == static_cast<typename S::Cell>(ctx.key) ? old : drawn;
    else *d = drawn;
  }
}

// The per-draw choice of op from the blend mode; false when nothing is drawn.
inline bool ChooseOp(int kind, int mode, int p, bool bright, bool view, bool plainNoTrans, Op* op) {
  switch (mode) {
    case BlendAlpha:
      if (p <= 0) return false;
      if (p >= 255) {
        *op = Op::Copy;
      } else if (kind == MEMIMG_16BIT && !bright && !view) {
        *op = (p == 128 && plainNoTrans) ? Op::Half16 : Op::Alpha16Six;
      } else {
        *op = Op::Alpha;
      }
      return true;
    case BlendAdd: *op = (p >= 255 && !view) ? Op::AddFull : Op::Add; return true;
    case BlendSubtract: *op = (p >= 255 && !view) ? Op::SubFull : Op::Sub; return true;
    case BlendMultiply: *op = Op::Mul; return true;
    default: *op = Op::Copy; return true;
  }
}

// Fraction bits of a rotated draw's fixed-point positions.
constexpr int kRotatedFraction = 18;

// Everything a loop needs, in raw form.
struct Job {
  uint8_t* dst = nullptr;     // first destination pixel
  intptr_t dstPitch = 0;
  const uint8_t* src = nullptr;  // source row 0 (of the image, not the clip)
  intptr_t srcPitch = 0;
  int width = 0, height = 0;  // destination span
  int srcX = 0, srcY = 0;     // unscaled: first source pixel
  const uint8_t* runs = nullptr;
  const uint8_t* runPixels = nullptr;  // runs: the opaque pixels gathered, or null
  bool cutRuns = false;       // runs: the draw is clipped at the left or right
  const uint8_t* stretches = nullptr;  // runs of an alpha image: its row stretches (MemImgRowStretches)
  Context ctx;
  // Scaled draws.
  int stepX = 0, stepY = 0, countX = 0, countY = 0, dirX = 1, dirY = 1;
  // Rotated draws, source positions in units of kRotatedFraction fraction
  // bits: that of the first pixel, the step from row to row and along a row;
  // the source's size; a mirrored column is base + sign x column.
  int64_t u0 = 0, v0 = 0, rowU = 0, rowV = 0, stepU = 0, stepV = 0;
  uint64_t uLimit = 0, vLimit = 0;
  int columnBase = 0, columnSign = 1;
};

using LoopFn = void (*)(const Job&);

struct Choice {
  Storage storage;
  Op op;
  bool bright;
  bool view;
  Trans trans;
};

LoopFn PickUnscaled16(const Choice&);
LoopFn PickUnscaled32(const Choice&);
LoopFn PickScaled16(const Choice&);
LoopFn PickScaled32(const Choice&);
LoopFn PickRotated16(const Choice&);
LoopFn PickRotated32(const Choice&);

// Expands a member's loop template over every combination for one kind.
template <PixelKind Kind, template <PixelKind, Storage, Op, bool, bool, Trans> class Loop>
struct Picker {
  template <Storage St, Op O, bool Br, bool Vw>
  static LoopFn ByTrans(Trans t) {
    switch (t) {
      case Trans::None: return &Loop<Kind, St, O, Br, Vw, Trans::None>::Run;
      case Trans::PerPixel: return &Loop<Kind, St, O, Br, Vw, Trans::PerPixel>::Run;
      default: return &Loop<Kind, St, O, Br, Vw, Trans::Runs>::Run;
    }
  }
  template <Storage St, Op O>
  static LoopFn ByFlags(const Choice& c) {
    if constexpr (O == Op::Alpha16Six || O == Op::Half16) {
      return ByTrans<St, O, false, false>(c.trans);
    } else {
      if (c.bright) return c.view ? ByTrans<St, O, true, true>(c.trans) : ByTrans<St, O, true, false>(c.trans);
      return c.view ? ByTrans<St, O, false, true>(c.trans) : ByTrans<St, O, false, false>(c.trans);
    }
  }
  template <Storage St>
  static LoopFn ByOp(const Choice& c) {
    switch (c.op) {
      case Op::Copy: return ByFlags<St, Op::Copy>(c);
      case Op::Alpha: return ByFlags<St, Op::Alpha>(c);
      case Op::Alpha16Six:
        if constexpr (Kind == PixelKind::Rgb565) return ByFlags<St, Op::Alpha16Six>(c);
        return nullptr;
      case Op::Half16:
        if constexpr (Kind == PixelKind::Rgb565) return ByFlags<St, Op::Half16>(c);
        return nullptr;
      case Op::Add: return ByFlags<St, Op::Add>(c);
      case Op::AddFull: return ByFlags<St, Op::AddFull>(c);
      case Op::Sub: return ByFlags<St, Op::Sub>(c);
      case Op::SubFull: return ByFlags<St, Op::SubFull>(c);
      default: return ByFlags<St, Op::Mul>(c);
    }
  }
  static LoopFn Pick(const Choice& c) {
    switch (c.storage) {
      case Storage::Plain: return ByOp<Storage::Plain>(c);
      case Storage::Palette: return ByOp<Storage::Palette>(c);
      default: return ByOp<Storage::Alpha>(c);
    }
  }
};

}  // namespace gamelib::render
