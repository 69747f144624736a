// The three pixel-loop shapes of the renderer (unscaled, scaled, rotated),
// each a template over the whole combination of pixel_ops.h.
#pragma once

#include <bit>
#include <cstring>
#include <utility>

#include "graphics/memimg/pixel_ops.h"
#include "graphics/memimg/spans.h"

namespace gamelib::render {

template <PixelKind Kind, Storage St>
using CellOf = typename SourceTraits<Kind, St>::Cell;
template <PixelKind Kind>
using PixelOf = typename KindTraits<Kind>::Pixel;

// Sixteen bytes held in one vector register: a struct of two 64-bit halves
// may be kept in two general registers and moved as two stores each.
using Block16 = uint8_t __attribute__((vector_size(16)));

// A run of at most 64 pixels copied as 16-byte blocks, the last blocks ending
// where the run ends (covering a few bytes twice, which a copy does not
// mind); shorter runs as two overlapping 8-, 4- or 2-byte moves. At these
// sizes a call to memcpy costs more than the copy itself, and so does a call
// to this: it is always inlined.
[[gnu::always_inline]] inline void CopyRun(void* dst, const void* src, size_t bytes) {
  auto* d = static_cast<uint8_t*>(dst);
  const auto* s = static_cast<const uint8_t*>(src);
  auto move = [](uint8_t* to, const uint8_t* from, auto unit) {
    std::memcpy(&unit, from, sizeof unit);
    std::memcpy(to, &unit, sizeof unit);
  };
  if (bytes >= 32) {
    const size_t last = bytes - 32;
    for (size_t i = 0; i < last; i += 32) {
      move(d + i, s + i, Block16{});
      move(d + i + 16, s + i + 16, Block16{});
    }
    move(d + last, s + last, Block16{});
    move(d + last + 16, s + last + 16, Block16{});
  } else if (bytes >= 16) {
    move(d, s, Block16{});
    move(d + bytes - 16, s + bytes - 16, Block16{});
  } else if (bytes >= 8) {
    move(d, s, uint64_t{});
    move(d + bytes - 8, s + bytes - 8, uint64_t{});
  } else if (bytes >= 4) {
    move(d, s, uint32_t{});
    move(d + bytes - 4, s + bytes - 4, uint32_t{});
  } else {
    move(d, s, uint16_t{});
  }
}

// d := (d (256 - w) + s w) >> 8 per channel of a 32-bit span, on 16-bit
// lanes of two channels each: every product fits in 16 bits (255 x 256), so
// the loop vectorises on 16-bit multiplies where the packed 32-bit form needs
// 32-bit ones. The weight w comes from the source pixel's lane that holds its
// fourth byte; the fourth byte itself stays the destination's.
using Lane16 = uint16_t __attribute__((may_alias));
template <typename Weight>
inline void BlendSpan32(uint32_t* dst, const uint32_t* src, int n, Weight weight) {
  constexpr int kPadLane = std::endian::native == std::endian::little ? 1 : 0;
  Lane16* d = reinterpret_cast<Lane16*>(dst);
  const Lane16* s = reinterpret_cast<const Lane16*>(src);
  for (int x = 0; x < n; ++x) {
    const uint16_t d0 = d[2 * x], d1 = d[2 * x + 1], s0 = s[2 * x], s1 = s[2 * x + 1];
    const uint16_t wp = weight(kPadLane == 1 ? s1 : s0), wq = static_cast<uint16_t>(256 - wp);
    auto low = [wp, wq](uint16_t a, uint16_t b) {
      return static_cast<uint16_t>(static_cast<uint16_t>((a & 0xFF) * wq + (b & 0xFF) * wp) >> 8);
    };
    auto high = [wp, wq](uint16_t a, uint16_t b) {
      return static_cast<uint16_t>(static_cast<uint16_t>((a >> 8) * wq + (b >> 8) * wp) & 0xFF00);
    };
    d[2 * x] = static_cast<uint16_t>(low(d0, s0) | (kPadLane == 0 ? (d0 & 0xFF00) : high(d0, s0)));
    d[2 * x + 1] = static_cast<uint16_t>(low(d1, s1) | (kPadLane == 1 ? (d1 & 0xFF00) : high(d1, s1)));
  }
}

// Mode 1 at parameter p.
inline void AlphaSpan32(uint32_t* dst, const uint32_t* src, int n, int p) {
  BlendSpan32(dst, src, n, [p](uint16_t) { return static_cast<uint16_t>(p); });
}

// The copy of an alpha-channel span: the weight is the source's alpha, the
// high byte of the lane holding the fourth byte.
inline void AlphaChannelSpan32(uint32_t* dst, const uint32_t* src, int n) {
  BlendSpan32(dst, src, n, [](uint16_t lane) { return static_cast<uint16_t>(lane >> 8); });
}

// The SIMD spans by pixel type.
inline void AddSpan(const SpanSet& v, uint16_t* d, const uint16_t* s, int n) { v.add16(d, s, n); }
inline void AddSpan(const SpanSet& v, uint32_t* d, const uint32_t* s, int n) { v.add32(d, s, n); }
inline void BrightSpan(const SpanSet& v, uint16_t* d, const uint16_t* s, int n, const int* b) { v.bright16(d, s, n, b); }
inline void BrightSpan(const SpanSet& v, uint32_t* d, const uint32_t* s, int n, const int* b) { v.bright32(d, s, n, b); }
inline void AlphaCellSpan(const SpanSet& v, uint16_t* d, const uint32_t* s, int n) { v.alpha16(d, s, n); }
inline void AlphaCellSpan(const SpanSet& v, uint32_t* d, const uint32_t* s, int n) { v.alpha32(d, s, n); }
inline void KeyedAlphaCellSpan(const SpanSet& v, uint16_t* d, const uint32_t* s, int n) { v.keyedAlpha16(d, s, n); }
inline void KeyedAlphaCellSpan(const SpanSet& v, uint32_t* d, const uint32_t* s, int n) { v.keyedAlpha32(d, s, n); }

template <PixelKind Kind, Storage St, Op O, bool Br, bool Vw>
struct Spans {
  using B = Blend<Kind, O, Br, Vw>;
  using S = SourceTraits<Kind, St>;
  static constexpr bool kPlainCopy = St == Storage::Plain && O == Op::Copy && !Br && !Vw;
  static constexpr bool kPlainAlpha32 =
      Kind == PixelKind::Xrgb8888 && St == Storage::Plain && O == Op::Alpha && !Br && !Vw;
  static constexpr bool kAlphaCopy = St == Storage::Alpha && O == Op::Copy && !Br && !Vw;
  static constexpr bool kPlainAdd = St == Storage::Plain && O == Op::AddFull && !Br && !Vw;
  static constexpr bool kPlainBright = St == Storage::Plain && O == Op::Copy && Br && !Vw;

  // Always inlined: the run tables call it once a run, and a short run
  // costs less than the call.
  [[gnu::always_inline]] static void Opaque(PixelOf<Kind>* d, const CellOf<Kind, St>* s, const uint8_t* f, int n,
                                            const Context& ctx) {
    // The opaque runs of a 32-bit alpha image hold alpha 255 in the fourth
    // byte that drawing sets: their cells are the pixels drawn.
    if constexpr (kPlainCopy || (kAlphaCopy && Kind == PixelKind::Xrgb8888)) {
      const size_t bytes = static_cast<size_t>(n) * sizeof *d;
      if (n > 64) std::memcpy(d, s, bytes);
      else CopyRun(d, s, bytes);
      return;
    } else if constexpr (kPlainAlpha32) {
      AlphaSpan32(d, s, n, ctx.p);
      return;
    } else if constexpr (kPlainAdd || kPlainBright) {
      if (const SpanSet* v = ctx.spans) {
        if constexpr (kPlainAdd) AddSpan(*v, d, s, n);
        else BrightSpan(*v, d, s, n, ctx.bright);
        return;
      }
    }
    for (int x = 0; x < n; ++x) d[x] = B::Opaque(d[x], S::Color(s[x], ctx), Vw ? f[x] : 0, ctx);
  }
  static void Translucent(PixelOf<Kind>* d, const CellOf<Kind, St>* s, const uint8_t* f, int n,
                          const Context& ctx) {
    if constexpr (kAlphaCopy) {
      if (const SpanSet* v = ctx.spans) return AlphaCellSpan(*v, d, s, n);
      if constexpr (Kind == PixelKind::Xrgb8888) return AlphaChannelSpan32(d, s, n);
    }
    for (int x = 0; x < n; ++x) d[x] = B::Translucent(d[x], S::Color(s[x], ctx), S::AlphaOf(s[x]), Vw ? f[x] : 0, ctx);
  }
  // A row of cells under the per-pixel transparency rule; false where the
  // plain loop has to run it.
  static bool Keyed(PixelOf<Kind>* d, const CellOf<Kind, St>* s, int n, const Context& ctx) {
    if constexpr (kAlphaCopy) {
      if (const SpanSet* v = ctx.spans) {
        KeyedAlphaCellSpan(*v, d, s, n);
        return true;
      }
    }
    return false;
  }
};

template <PixelKind Kind, Storage St, Op O, bool Br, bool Vw, Trans Tr>
struct UnscaledLoop {
  using Pixel = PixelOf<Kind>;
  using Cell = CellOf<Kind, St>;
  using Sp = Spans<Kind, St, O, Br, Vw>;

  // A local copy of the job: stores to the destination cannot alias it, so
  // its fields stay in registers and the inner loops can vectorise. (The run
  // tables call a span a run or a row, which gains nothing from that.)
  static void Run(const Job& job) {
    if constexpr (Tr == Trans::Runs) {
      RunTable(job);
    } else {
      const Job j = job;
      if (Sp::kPlainCopy && Tr == Trans::None && StreamRows(j)) return;
      for (int y = 0; y < j.height; ++y) {
        Pixel* d = reinterpret_cast<Pixel*>(j.dst + y * j.dstPitch);
        const Cell* s = reinterpret_cast<const Cell*>(j.src + (j.srcY + y) * j.srcPitch) + j.srcX;
        const uint8_t* f = Vw ? j.ctx.factors + (j.srcY + y) * j.ctx.factorPitch + j.srcX : nullptr;
        if constexpr (Tr == Trans::None && St != Storage::Alpha) {
          Sp::Opaque(d, s, f, j.width, j.ctx);
        } else if constexpr (Tr == Trans::None) {
          Sp::Translucent(d, s, f, j.width, j.ctx);
        } else if (!Sp::Keyed(d, s, j.width, j.ctx)) {
          for (int x = 0; x < j.width; ++x) Put<Kind, St, O, Br, Vw, Tr>(d + x, s[x], Vw ? f[x] : 0, j.ctx);
        }
      }
    }
  }

  // A copy larger than the caches writes past them; false when the copy is
  // left to the plain loop. Rows that lie end to end in both pictures (whole
  // rows, no padding) go as one block, which streams faster than a row at a
  // time.
  static bool StreamRows(const Job& j) {
    const size_t rowBytes = static_cast<size_t>(j.width) * sizeof(Pixel);
    const SpanSet* v = j.ctx.spans;
    if (!v || rowBytes * static_cast<size_t>(j.height) < kStreamBytes) return false;
    const uint8_t* src = j.src + j.srcY * j.srcPitch + j.srcX * sizeof(Pixel);
    const auto pitch = static_cast<intptr_t>(rowBytes);
    if (j.dstPitch == pitch && j.srcPitch == pitch) {
      v->streamCopy(j.dst, src, rowBytes * static_cast<size_t>(j.height));
    } else {
      for (int y = 0; y < j.height; ++y) v->streamCopy(j.dst + y * j.dstPitch, src + y * j.srcPitch, rowBytes);
    }
    StreamEnd();
    return true;
  }

  static int Length(uint8_t code) { return (code & 0x3F) + 1; }

  // Passes over one code: its gathered pixels, if opaque, are not shown.
  static void Pass(uint8_t code, const Cell** gathered) {
    if (*gathered && code >= kRunOpaque) *gathered += Length(code);
  }

  // Rows above a clipped draw's first are passed over, and so are their
  // gathered pixels.
  static const uint8_t* FirstRow(const Job& j, const Cell** gathered) {
    const uint8_t* code = j.runs;
    for (int y = 0; y < j.srcY; ++y) {
      for (; *code != kRunEnd; ++code) Pass(*code, gathered);
      ++code;
    }
    return code;
  }

  // One whole code of n pixels at d, from the cells at s (or the gathered
  // pixels, for an opaque code of a keyed image).
  static void Whole(uint8_t c, int n, Pixel* d, const Cell* s, const uint8_t* f, const Cell** gathered,
                    const Context& ctx) {
    // Only alpha images have translucent runs.
    if (St == Storage::Alpha && c >= kRunTranslucent) {
      Sp::Translucent(d, s, f, n, ctx);
    } else if (c >= kRunOpaque) {
      Sp::Opaque(d, *gathered ? *gathered : s, f, n, ctx);
      if (*gathered) *gathered += n;
    }
  }

  static void RunTable(const Job& j) {
    if constexpr (Sp::kAlphaCopy) {
      if (j.ctx.spans && j.stretches) return StretchedRunTable(j);
    }
    if (j.cutRuns) return CutRunTable(j);
    const Cell* gathered = reinterpret_cast<const Cell*>(j.runPixels);
    const uint8_t* code = FirstRow(j, &gathered);
    // The rows' stores may alias j: what the rows read of it is held here.
    uint8_t* dst = j.dst;
    const uint8_t* src = j.src + j.srcY * j.srcPitch;
    const intptr_t dstPitch = j.dstPitch, srcPitch = j.srcPitch;
    const int height = j.height;
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
      Pixel* d = reinterpret_cast<Pixel*>(dst);
      const Cell* s = reinterpret_cast<const Cell*>(src);
      const uint8_t* f = Vw ? j.ctx.factors + (j.srcY + y) * j.ctx.factorPitch : nullptr;
      for (uint8_t c = *code++; c != kRunEnd; c = *code++) {
        const int n = Length(c);
        Whole(c, n, d, s, f, &gathered, j.ctx);
        d += n;
        s += n;
        if constexpr (Vw) f += n;
      }
    }
  }

  // An alpha image drawn as it is, with SIMD spans: a row goes as the one
  // stretch its table names, cut to the columns shown, in one call of the
  // keyed span (which leaves the transparent pixels as they are and writes
  // the opaque ones) however many short runs it holds. A row whose stretch
  // holds a long run is drawn code by code.
  static void StretchedRunTable(const Job& j) {
    const Cell* none = nullptr;
    const uint8_t* code = j.runs;  // the codes of source row codeRow, found when a row needs them
    int codeRow = 0;
    const int left = j.srcX, right = j.srcX + j.width;
    for (int y = 0; y < j.height; ++y) {
      const int sy = j.srcY + y;
      Pixel* d = reinterpret_cast<Pixel*>(j.dst + y * j.dstPitch);
      const Cell* s = reinterpret_cast<const Cell*>(j.src + sy * j.srcPitch);
      const RowStretch row = MemImgRowStretch(j.stretches, sy);
      if (row.from <= row.to) {
        const int from = row.from > left ? row.from : left, to = row.to < right ? row.to : right;
        if (from < to) Sp::Keyed(d + (from - left), s + from, to - from, j.ctx);
        continue;
      }
      for (; codeRow < sy; ++codeRow)
        while (*code++ != kRunEnd) {
        }
      code = j.cutRuns ? CutRow(j, code, d, s, nullptr, &none) : MergedRow(j, code, d, s);
      ++codeRow;
    }
  }

  // A row of an unclipped alpha image code by code: its short codes merge
  // into stretches drawn as above; a long transparent code ends a stretch and
  // is passed over, a long opaque one ends it and is copied. Returns the
  // next row's first code.
  static const uint8_t* MergedRow(const Job& j, const uint8_t* code, Pixel* d, const Cell* s) {
    int x = 0, from = 0, to = 0;  // the stretch waiting to be drawn
    for (uint8_t c = *code++; c != kRunEnd; c = *code++) {
      const int n = Length(c);
      const bool shown = c >= kRunOpaque, opaque = shown && c < kRunTranslucent;
      if ((!shown && n >= kStretchGap) || (opaque && n >= kStretchCopy)) {
        if (to > from) Sp::Keyed(d + from, s + from, to - from, j.ctx);
        if (opaque) Sp::Opaque(d + x, s + x, nullptr, n, j.ctx);
        from = to = x + n;
      } else if (shown) {
        if (to == from) from = x;
        to = x + n;
      }
      x += n;
    }
    if (to > from) Sp::Keyed(d + from, s + from, to - from, j.ctx);
    return code;
  }

  // A draw clipped at the left or right shows the source columns
  // [srcX, srcX + width) of each row.
  static void CutRunTable(const Job& j) {
    const Cell* gathered = reinterpret_cast<const Cell*>(j.runPixels);
    const uint8_t* code = FirstRow(j, &gathered);
    for (int y = 0; y < j.height; ++y) {
      Pixel* d = reinterpret_cast<Pixel*>(j.dst + y * j.dstPitch);
      const Cell* s = reinterpret_cast<const Cell*>(j.src + (j.srcY + y) * j.srcPitch);
      const uint8_t* f = Vw ? j.ctx.factors + (j.srcY + y) * j.ctx.factorPitch : nullptr;
      code = CutRow(j, code, d, s, f, &gathered);
    }
  }

  // One row of a clipped draw: the codes wholly left of the columns shown
  // are passed over, the ones wholly inside run as in an unclipped draw, the
  // one across each edge is cut to the columns shown, and the rest of the row
  // is passed over. d starts at source column srcX, s and f at column 0.
  // Returns the next row's first code.
  static const uint8_t* CutRow(const Job& j, const uint8_t* code, Pixel* d, const Cell* s, const uint8_t* f,
                               const Cell** gathered) {
    const int left = j.srcX, right = j.srcX + j.width;
    int x = 0;
    uint8_t c = *code++;
    for (; c != kRunEnd && x + Length(c) <= left; c = *code++) {
      x += Length(c);
      Pass(c, gathered);
    }
    if (c != kRunEnd && x < left) {
      Cut(j, c, x, d, s, f, *gathered);
      x += Length(c);
      Pass(c, gathered);
      c = *code++;
    }
    for (; c != kRunEnd && x + Length(c) <= right; c = *code++) {
      const int n = Length(c);
      Whole(c, n, d + (x - left), s + x, Vw ? f + x : nullptr, gathered, j.ctx);
      x += n;
    }
    if (c != kRunEnd && x < right) Cut(j, c, x, d, s, f, *gathered);
    for (; c != kRunEnd; c = *code++) Pass(c, gathered);
    return code;
  }

  // The code c starting at source column x, cut to the columns shown; d is
  // the destination row, which starts at source column srcX. Gathered pixels
  // of a code follow its start: the first one shown is (from - x) further on.
  // Inlined, as Opaque is: a row has one or two.
  [[gnu::always_inline]] static void Cut(const Job& j, uint8_t c, int x, Pixel* d, const Cell* s, const uint8_t* f, const Cell* gathered) {
    if (c < kRunOpaque) return;
    const int end = x + Length(c), right = j.srcX + j.width;
    const int from = x > j.srcX ? x : j.srcX, to = end < right ? end : right;
    const uint8_t* fr = Vw ? f + from : nullptr;
    if (St == Storage::Alpha && c >= kRunTranslucent) Sp::Translucent(d + (from - j.srcX), s + from, fr, to - from, j.ctx);
    else Sp::Opaque(d + (from - j.srcX), gathered ? gathered + (from - x) : s + from, fr, to - from, j.ctx);
  }
};

template <PixelKind Kind, Storage St, Op O, bool Br, bool Vw, Trans Tr>
struct ScaledLoop {
  using Pixel = PixelOf<Kind>;
  using Cell = CellOf<Kind, St>;
  // Source columns are stepped once per strip of this many destination
  // columns, and every row of the strip reads them from there.
  static constexpr int kStrip = 2048;
  // When a pixel's result ignores what it covers, a row that shows the same
  // source row as the one above it is a copy of that row.
  static constexpr bool kRowRepeats = Tr == Trans::None && St != Storage::Alpha && O == Op::Copy && !Vw;

  static void Run(const Job& job) {
    const Job j = job;
    int32_t columns[kStrip];
    int sx = j.srcX;
    int countX = j.countX;
    for (int x0 = 0; x0 < j.width; x0 += kStrip) {
      const int n = j.width - x0 < kStrip ? j.width - x0 : kStrip;
      for (int x = 0; x < n; ++x) {
        columns[x] = sx;
        countX -= 65536;
        while (countX <= 0) {
          sx += j.dirX;
          countX += j.stepX;
        }
      }
      Strip(j, x0, n, columns);
    }
  }

  // When a pixel's result depends on its source cell alone (copy mode, no
  // blend view, no alpha channel) but transparent cells leave what they
  // cover, each source row shown is worked out once into finished pixels,
  // and every destination row showing it merges them in.
  static constexpr bool kRowOnce = Tr != Trans::None && St != Storage::Alpha && O == Op::Copy && !Vw;

  static void Strip(const Job& j, int x0, int n, const int32_t* columns) {
    if constexpr (kRowOnce) {
      KeyedStrip(j, x0, n, columns);
      return;
    }
    int sy = j.srcY;
    int countY = j.countY;
    int shown = 0;  // source row of the destination row above
    for (int y = 0; y < j.height; ++y) {
      Pixel* d = reinterpret_cast<Pixel*>(j.dst + y * j.dstPitch) + x0;
      if (kRowRepeats && y > 0 && sy == shown) {
        std::memcpy(d, reinterpret_cast<const uint8_t*>(d) - j.dstPitch, static_cast<size_t>(n) * sizeof *d);
      } else {
        const Cell* s = reinterpret_cast<const Cell*>(j.src + sy * j.srcPitch);
        const uint8_t* f = Vw ? j.ctx.factors + sy * j.ctx.factorPitch : nullptr;
        // Four at a time: the gather itself is cheap, the loop around it is not.
        int x = 0;
        for (; x + 4 <= n; x += 4) {
          const int32_t* c = columns + x;
          Put<Kind, St, O, Br, Vw, Tr>(d + x, s[c[0]], Vw ? f[c[0]] : 0, j.ctx);
          Put<Kind, St, O, Br, Vw, Tr>(d + x + 1, s[c[1]], Vw ? f[c[1]] : 0, j.ctx);
          Put<Kind, St, O, Br, Vw, Tr>(d + x + 2, s[c[2]], Vw ? f[c[2]] : 0, j.ctx);
          Put<Kind, St, O, Br, Vw, Tr>(d + x + 3, s[c[3]], Vw ? f[c[3]] : 0, j.ctx);
        }
        for (; x < n; ++x) Put<Kind, St, O, Br, Vw, Tr>(d + x, s[columns[x]], Vw ? f[columns[x]] : 0, j.ctx);
      }
      shown = sy;
      countY -= 65536;
      while (countY <= 0) {
        sy += j.dirY;
        countY += j.stepY;
      }
    }
  }

  static void KeyedStrip(const Job& j, int x0, int n, const int32_t* columns) {
    Cell cells[kStrip];
    Pixel made[kStrip];
    const Cell key = static_cast<Cell>(j.ctx.key);
    int sy = j.srcY;
    int countY = j.countY;
    int shown = -1;  // the source row in cells and made
    const int phase = DoubledPhase(columns, n, j.dirX);
    for (int y = 0; y < j.height; ++y) {
      if (sy != shown) {
        const Cell* s = reinterpret_cast<const Cell*>(j.src + sy * j.srcPitch);
        if (phase < 0) {
          for (int x = 0; x < n; ++x) cells[x] = s[columns[x]];
          Finish(made, cells, n, j.ctx);
        } else if (j.dirX > 0) {
          Doubled<1>(cells, made, s + columns[0], n, phase, j.ctx);
        } else {
          Doubled<-1>(cells, made, s + columns[0], n, phase, j.ctx);
        }
        shown = sy;
      }
      Pixel* d = reinterpret_cast<Pixel*>(j.dst + y * j.dstPitch) + x0;
      for (int x = 0; x < n; ++x) d[x] = cells[x] == key ? d[x] : made[x];
      countY -= 65536;
      while (countY <= 0) {
        sy += j.dirY;
        countY += j.stepY;
      }
    }
  }

  // A draw twice the source's width shows each source column in two
  // neighbouring columns: the phase (0 when the first pair is whole, 1 when
  // the first column is the second of its pair), or -1 for any other stepping.
  static int DoubledPhase(const int32_t* columns, int n, int dir) {
    if (n < 2) return -1;
    const int phase = columns[1] == columns[0] ? 0 : 1;
    for (int x = 0; x < n; ++x)
      if (columns[x] != columns[0] + dir * ((x + phase) / 2)) return -1;
    return phase;
  }

  // A doubled row reads its source cells straight along the source row from
  // the first one shown, works out each one's pixel once, and spreads both
  // over the row's columns.
  template <int Dir>
  static void Doubled(Cell* cells, Pixel* made, const Cell* s, int n, int phase, const Context& ctx) {
    Cell one[kStrip / 2 + 1];
    Pixel done[kStrip / 2 + 1];
    const int distinct = (n + phase + 1) / 2;
    for (int i = 0; i < distinct; ++i) one[i] = s[i * Dir];
    Finish(done, one, distinct, ctx);
    Spread(cells, one, n, phase);
    Spread(made, done, n, phase);
  }

  // out[x] := in[(x + phase) / 2] for x in [0, n).
  template <typename T>
  static void Spread(T* out, const T* in, int n, int phase) {
    int x = 0;
    if (phase == 1) out[x++] = in[0];
    const T* from = in + phase;
    const int pairs = (n - x) / 2;
    for (int i = 0; i < pairs; ++i) out[x + 2 * i] = out[x + 2 * i + 1] = from[i];
    if (x + 2 * pairs < n) out[n - 1] = from[pairs];
  }

  // The pixels a row of cells draws, whatever they cover.
  static void Finish(Pixel* made, const Cell* cells, int n, const Context& ctx) {
    using S = SourceTraits<Kind, St>;
    if constexpr (St == Storage::Plain && Br) {
      if (const SpanSet* v = ctx.spans) return BrightSpan(*v, made, cells, n, ctx.bright);
    }
    for (int x = 0; x < n; ++x) made[x] = Blend<Kind, O, Br, Vw>::Opaque(0, S::Color(cells[x], ctx), 0, ctx);
  }
};

template <PixelKind Kind, Storage St, Op O, bool Br, bool Vw, Trans Tr>
struct RotatedLoop {
  using Pixel = PixelOf<Kind>;
  using Cell = CellOf<Kind, St>;

  // The walk: each row starts a row step after the one above, and each pixel
  // a pixel step after the one on its left, all in whole units, so every
  // position is exact integer arithmetic. A row is walked only over the
  // columns whose source position lies inside the source, which are found
  // exactly, so the pixels themselves need no test.
  static void Run(const Job& job) {
    const Job j = job;
    int64_t u = j.u0, v = j.v0;
    for (int y = 0; y < j.height; ++y, u += j.rowU, v += j.rowV) {
      int from = 0, to = j.width;
      Inside(u, j.stepU, j.uLimit, &from, &to);
      Inside(v, j.stepV, j.vLimit, &from, &to);
      if (from < to) Walk(j, reinterpret_cast<Pixel*>(j.dst + y * j.dstPitch), from, to, u, v);
    }
  }

  static void Walk(const Job& j, Pixel* d, int from, int to, int64_t rowU, int64_t rowV) {
    int64_t u = rowU + j.stepU * from, v = rowV + j.stepV * from;
    for (int x = from; x < to; ++x, u += j.stepU, v += j.stepV) {
      const int sx = j.columnBase + j.columnSign * static_cast<int>(u >> kRotatedFraction);
      const int sy = static_cast<int>(v >> kRotatedFraction);
      const Cell* s = reinterpret_cast<const Cell*>(j.src + sy * j.srcPitch);
      Put<Kind, St, O, Br, Vw, Tr>(d + x, s[sx], Vw ? j.ctx.factors[sy * j.ctx.factorPitch + sx] : 0, j.ctx);
    }
  }

  // Floor and ceiling of a / b for b > 0.
  static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
  static int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

  // Cuts [from, to) to the columns x where 0 <= start + x step < limit.
  static void Inside(int64_t start, int64_t step, uint64_t limit, int* from, int* to) {
    const int64_t last = static_cast<int64_t>(limit) - 1;
    int64_t lo, hi;  // first and last column inside
    if (step == 0) {
      if (start < 0 || start > last) *to = *from;
      return;
    }
    if (step > 0) {
      lo = CeilDiv(-start, step);
      hi = FloorDiv(last - start, step);
    } else {
      lo = CeilDiv(start - last, -step);
      hi = FloorDiv(start, -step);
    }
    if (lo > *from) *from = lo < *to ? static_cast<int>(lo) : *to;
    if (hi + 1 < *to) *to = hi + 1 > *from ? static_cast<int>(hi + 1) : *from;
  }
};

}  // namespace gamelib::render
