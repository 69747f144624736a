// The AVX-512 spans: built with -mavx512f -mavx512bw (see gamelib/CMakeLists.txt)
// and used only where the processor says it has both.
#include "graphics/memimg/spans.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include <immintrin.h>

#include "graphics/memimg/span_kernels.h"

namespace gamelib::render {
namespace {

struct V512 {
  using Reg = __m512i;
  static constexpr int kBytes = 64;
  static Reg Load(const void* p) { return _mm512_loadu_si512(p); }
  static void Store(void* p, Reg v) { _mm512_storeu_si512(p, v); }
  static void Stream(void* p, Reg v) { _mm512_stream_si512(static_cast<Reg*>(p), v); }
  static Reg Zero() { return _mm512_setzero_si512(); }
  // The first bytes of a register (0 < bytes < 64) under a byte mask; the
  // memory past them is neither read nor written.
  static __mmask64 First(int bytes) { return ~0ull >> (64 - bytes); }
  static Reg LoadPart(const void* p, int bytes) { return _mm512_maskz_loadu_epi8(First(bytes), p); }
  static void StorePart(void* p, Reg v, int bytes) { _mm512_mask_storeu_epi8(p, First(bytes), v); }
  static Reg Set16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  static Reg Set32(uint32_t v) { return _mm512_set1_epi32(static_cast<int>(v)); }
  static Reg Set64(uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
  static Reg And(Reg a, Reg b) { return _mm512_and_si512(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm512_or_si512(a, b); }
  // ~a & b
  static Reg AndNot(Reg a, Reg b) { return _mm512_andnot_si512(a, b); }
  // Comparisons give a mask register; the kernels want lanes of all ones.
  static Reg CmpEq16(Reg a, Reg b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
  static Reg CmpEq32(Reg a, Reg b) { return _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(a, b), Set32(~0u)); }
  static Reg Add16(Reg a, Reg b) { return _mm512_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm512_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm512_mullo_epi16(a, b); }
  static Reg AddsU8(Reg a, Reg b) { return _mm512_adds_epu8(a, b); }
  static Reg AddsU16(Reg a, Reg b) { return _mm512_adds_epu16(a, b); }
  static Reg Shl16(Reg a, int n) { return _mm512_slli_epi16(a, static_cast<unsigned>(n)); }
  static Reg Shr16(Reg a, int n) { return _mm512_srli_epi16(a, static_cast<unsigned>(n)); }
  static Reg Sar16(Reg a, int n) { return _mm512_srai_epi16(a, static_cast<unsigned>(n)); }
  static Reg Shl32(Reg a, int n) { return _mm512_slli_epi32(a, static_cast<unsigned>(n)); }
  static Reg Shr32(Reg a, int n) { return _mm512_srli_epi32(a, static_cast<unsigned>(n)); }
  static Reg Sar32(Reg a, int n) { return _mm512_srai_epi32(a, static_cast<unsigned>(n)); }
  // Unpacking and packing work within each 128-bit quarter: a widen
  // followed by Narrow16 gives back the same order.
  static Reg WidenLo8(Reg a) { return _mm512_unpacklo_epi8(a, _mm512_setzero_si512()); }
  static Reg WidenHi8(Reg a) { return _mm512_unpackhi_epi8(a, _mm512_setzero_si512()); }
  static Reg Narrow16(Reg lo, Reg hi) { return _mm512_packus_epi16(lo, hi); }
  // Packing two registers of sixteen 32-bit values interleaves their
  // quarters; the permute puts all of a before all of b.
  static Reg Pack32To16(Reg a, Reg b) {
    return _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), _mm512_packs_epi32(a, b));
  }
  static Reg BroadcastLane3(Reg a) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(a, 0xFF), 0xFF); }
};

// Constant-initialised: nothing of this unit runs before the choice.
constexpr SpanSet kSet = Kernels<V512>::Set("AVX-512");

}  // namespace

const SpanSet* Avx512Spans() { return &kSet; }

}  // namespace gamelib::render

#else

namespace gamelib::render {
const SpanSet* Avx512Spans() { return nullptr; }
}  // namespace gamelib::render

#endif
