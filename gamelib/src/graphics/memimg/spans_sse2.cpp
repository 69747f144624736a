// The SSE2 spans: the baseline of every x86-64 processor.
#include "graphics/memimg/spans.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "graphics/memimg/span_kernels.h"

namespace gamelib::render {
namespace {

struct V128 {
  using Reg = __m128i;
  static constexpr int kBytes = 16;
  static Reg Load(const void* p) { return _mm_loadu_si128(static_cast<const Reg*>(p)); }
  static void Store(void* p, Reg v) { _mm_storeu_si128(static_cast<Reg*>(p), v); }
  static void Stream(void* p, Reg v) { _mm_stream_si128(static_cast<Reg*>(p), v); }
  static Reg Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Reg Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Reg Set64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  // ~a & b
  static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
  static Reg CmpEq16(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
  static Reg CmpEq32(Reg a, Reg b) { return _mm_cmpeq_epi32(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg AddsU8(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
  static Reg AddsU16(Reg a, Reg b) { return _mm_adds_epu16(a, b); }
  static Reg Shl16(Reg a, int n) { return _mm_slli_epi16(a, n); }
  static Reg Shr16(Reg a, int n) { return _mm_srli_epi16(a, n); }
  static Reg Sar16(Reg a, int n) { return _mm_srai_epi16(a, n); }
  static Reg Shl32(Reg a, int n) { return _mm_slli_epi32(a, n); }
  static Reg Shr32(Reg a, int n) { return _mm_srli_epi32(a, n); }
  static Reg Sar32(Reg a, int n) { return _mm_srai_epi32(a, n); }
  static Reg WidenLo8(Reg a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static Reg WidenHi8(Reg a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static Reg Narrow16(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  static Reg Pack32To16(Reg a, Reg b) { return _mm_packs_epi32(a, b); }
  static Reg BroadcastLane3(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
};

// Constant-initialised: nothing of this unit runs before the choice.
constexpr SpanSet kSet = Kernels<V128>::Set("SSE2");

}  // namespace

const SpanSet* Sse2Spans() { return &kSet; }

}  // namespace gamelib::render

#else

namespace gamelib::render {
const SpanSet* Sse2Spans() { return nullptr; }
}  // namespace gamelib::render

#endif
