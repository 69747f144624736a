// The span kernels of spans.h, written once over a vector type V that each
// level's translation unit defines (V::kBytes wide, with the operations used
// below). Everything here sits in an unnamed namespace: each level's unit
// gets its own copy, so no code built for one level can stand in for
// another's at link time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/memimg/spans.h"

namespace gamelib::render {
namespace {

// Unaligned two- and four-byte moves, for the levels' partial loads and stores.
using Bytes2 = uint16_t __attribute__((may_alias, aligned(1)));
using Bytes4 = uint32_t __attribute__((may_alias, aligned(1)));

template <typename V>
struct Kernels {
  using R = typename V::Reg;
  static constexpr int kBytes = V::kBytes;

  // Up to one vector's bytes from p: whole registers load whole, an empty
  // part gives zeros without touching memory.
  static R LoadSome(const uint8_t* p, int bytes) {
    if (bytes >= kBytes) return V::Load(p);
    return bytes > 0 ? V::LoadPart(p, bytes) : V::Zero();
  }

  // Runs step(d, s) over n pixels, one vector of destination pixels at a
  // time: d holds them (zeros unless ReadsDst), s the source pixels they
  // come from, in SrcPixel / DstPixel registers. The last few pixels of a
  // run are loaded and stored with V's partial moves, so a short run is
  // blended in registers and nothing past its end is read or written.
  template <int DstPixel, int SrcPixel, bool ReadsDst, typename Step>
  static void Walk(void* dst, const void* src, int n, Step step) {
    constexpr int kPer = kBytes / DstPixel, kSrcRegs = SrcPixel / DstPixel;
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    int x = 0;
    for (; x + kPer <= n; x += kPer) {
      R in[kSrcRegs];
      for (int k = 0; k < kSrcRegs; ++k) in[k] = V::Load(s + x * SrcPixel + k * kBytes);
      V::Store(d + x * DstPixel, step(ReadsDst ? V::Load(d + x * DstPixel) : V::Zero(), in));
    }
    if (x == n) return;
    const int dstBytes = (n - x) * DstPixel, srcBytes = (n - x) * SrcPixel;
    R in[kSrcRegs];
    for (int k = 0; k < kSrcRegs; ++k) in[k] = LoadSome(s + x * SrcPixel + k * kBytes, srcBytes - k * kBytes);
    V::StorePart(d + x * DstPixel, step(ReadsDst ? V::LoadPart(d + x * DstPixel, dstBytes) : V::Zero(), in), dstBytes);
  }

  static void Add16(uint16_t* d, const uint16_t* s, int n) {
    Walk<2, 2, true>(d, s, n, [](R a, const R* in) {
      const R b = in[0];
      const R red = V::And(V::AddsU16(V::And(a, V::Set16(0xF800)), V::And(b, V::Set16(0xF800))), V::Set16(0xF800));
      const R green = V::And(V::AddsU16(V::And(V::Shl16(a, 5), V::Set16(0xFC00)), V::And(V::Shl16(b, 5), V::Set16(0xFC00))),
                             V::Set16(0xFC00));
      const R blue = V::AddsU16(V::Shl16(a, 11), V::Shl16(b, 11));
      return V::Or(red, V::Or(V::Shr16(green, 5), V::Shr16(blue, 11)));
    });
  }

  static void Add32(uint32_t* d, const uint32_t* s, int n) {
    Walk<4, 4, true>(d, s, n, [](R dc, const R* in) { return V::AddsU8(dc, V::And(in[0], V::Set32(0x00FFFFFF))); });
  }

  // (x + 1 + (x >> 8)) >> 8: exactly x / 255 for x up to 65025.
  static R Div255(R x) { return V::Shr16(V::Add16(V::Add16(x, V::Set16(1)), V::Shr16(x, 8)), 8); }

  static void Bright16(uint16_t* d, const uint16_t* s, int n, const int bright[3]) {
    const R br = V::Set16(bright[0]), bg = V::Set16(bright[1]), bb = V::Set16(bright[2]);
    Walk<2, 2, false>(d, s, n, [&](R, const R* in) {
      const R c = in[0];
      const R red = Div255(V::Mul16(V::Shr16(c, 11), br));
      const R green = Div255(V::Mul16(V::And(V::Shr16(c, 5), V::Set16(63)), bg));
      const R blue = Div255(V::Mul16(V::And(c, V::Set16(31)), bb));
      return V::Or(V::Shl16(red, 11), V::Or(V::Shl16(green, 5), blue));
    });
  }

  // Each 32-bit pixel as four 16-bit lanes (blue, green, red, fourth byte).
  static void Bright32(uint32_t* d, const uint32_t* s, int n, const int bright[3]) {
    const R factors = V::Set64(static_cast<uint64_t>(bright[2]) | static_cast<uint64_t>(bright[1]) << 16 |
                               static_cast<uint64_t>(bright[0]) << 32 | uint64_t{255} << 48);
    Walk<4, 4, false>(d, s, n, [&](R, const R* in) {
      const R lo = Div255(V::Mul16(V::WidenLo8(in[0]), factors)), hi = Div255(V::Mul16(V::WidenHi8(in[0]), factors));
      return V::Narrow16(lo, hi);
    });
  }

  // d (256 - a) + s a stays below 65536, so 16-bit lanes hold it; the
  // fourth byte gets weight 0 and so keeps the destination's.
  static R BlendLanes(R d, R s) {
    const R a = V::And(V::BroadcastLane3(s), V::Set64(0x0000FFFFFFFFFFFFull));
    const R q = V::Sub16(V::Set16(256), a);
    return V::Shr16(V::Add16(V::Mul16(d, q), V::Mul16(s, a)), 8);
  }

  // Keyed: where the alpha is 255 the cell itself is the pixel drawn (a
  // mix at alpha 0 already leaves the pixel as it was).
  template <bool Keyed>
  static void Alpha32(uint32_t* d, const uint32_t* s, int n) {
    Walk<4, 4, true>(d, s, n, [](R dc, const R* in) {
      const R sc = in[0];
      const R mixed =
          V::Narrow16(BlendLanes(V::WidenLo8(dc), V::WidenLo8(sc)), BlendLanes(V::WidenHi8(dc), V::WidenHi8(sc)));
      if constexpr (Keyed) {
        const R opaque = V::CmpEq32(V::And(sc, V::Set32(0xFF000000u)), V::Set32(0xFF000000u));
        return V::Or(V::And(opaque, sc), V::AndNot(opaque, mixed));
      } else {
        return mixed;
      }
    });
  }

  // One 5:6:5 field: d + ((s - d) a >> 8) with an arithmetic shift.
  template <int Shift, int Mask>
  static R Field(R d, R s, R a) {
    const R df = V::And(V::Shr16(d, Shift), V::Set16(Mask)), sf = V::And(V::Shr16(s, Shift), V::Set16(Mask));
    return V::Add16(df, V::Sar16(V::Mul16(V::Sub16(sf, df), a), 8));
  }

  // Alpha cells: the colour in the low half, the alpha in bits 16-23.
  template <bool Keyed>
  static void Alpha16(uint16_t* d, const uint32_t* s, int n) {
    Walk<2, 4, true>(d, s, n, [](R dc, const R* in) {
      const R c0 = in[0], c1 = in[1];
      const R colour = V::Pack32To16(V::Sar32(V::Shl32(c0, 16), 16), V::Sar32(V::Shl32(c1, 16), 16));
      const R alpha = V::Pack32To16(V::And(V::Shr32(c0, 16), V::Set32(0xFF)), V::And(V::Shr32(c1, 16), V::Set32(0xFF)));
      const R red = Field<11, 31>(dc, colour, alpha), green = Field<5, 63>(dc, colour, alpha), blue = Field<0, 31>(dc, colour, alpha);
      const R mixed = V::Or(V::Shl16(red, 11), V::Or(V::Shl16(green, 5), blue));
      if constexpr (Keyed) {
        const R opaque = V::CmpEq16(alpha, V::Set16(255));
        return V::Or(V::And(opaque, colour), V::AndNot(opaque, mixed));
      } else {
        return mixed;
      }
    });
  }

  // The head up to the first aligned destination byte and the tail are
  // plain copies; the middle is streamed 64 bytes at a time.
  static void StreamCopy(void* dst, const void* src, size_t bytes) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    size_t head = (kBytes - reinterpret_cast<uintptr_t>(d) % kBytes) % kBytes;
    if (head > bytes) head = bytes;
    std::memcpy(d, s, head);
    size_t i = head;
    for (; i + 64 <= bytes; i += 64) {
      for (int k = 0; k < 64; k += kBytes) V::Stream(d + i + k, V::Load(s + i + k));
    }
    std::memcpy(d + i, s + i, bytes - i);
  }

  static constexpr SpanSet Set(const char* name) {
    return SpanSet{name,           Add16,         Add32,        Bright16,    Bright32, Alpha16<false>,
                   Alpha32<false>, Alpha16<true>, Alpha32<true>, StreamCopy};
  }
};

}  // namespace
}  // namespace gamelib::render
