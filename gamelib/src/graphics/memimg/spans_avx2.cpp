// The AVX2 spans: built with -mavx2 (see gamelib/CMakeLists.txt) and used
// only where the processor says it has AVX2.
#include "graphics/memimg/spans.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "graphics/memimg/span_kernels.h"

namespace gamelib::render {
namespace {

struct V256 {
  using Reg = __m256i;
  static constexpr int kBytes = 32;
  static Reg Load(const void* p) { return _mm256_loadu_si256(static_cast<const Reg*>(p)); }
  static void Store(void* p, Reg v) { _mm256_storeu_si256(static_cast<Reg*>(p), v); }
  static void Stream(void* p, Reg v) { _mm256_stream_si256(static_cast<Reg*>(p), v); }
  static Reg Zero() { return _mm256_setzero_si256(); }
  // The first bytes of a register (0 < bytes < 32, even). AVX2 masks whole
  // 32-bit lanes; the two bytes of an odd 16-bit pixel at the end go into
  // or come out of the lane after them on their own.
  static Reg LaneIndex() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  static Reg LanesBelow(int count) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), LaneIndex()); }
  static Reg LoadPart(const void* p, int bytes) {
    const auto* b = static_cast<const uint8_t*>(p);
    const Reg whole = _mm256_maskload_epi32(reinterpret_cast<const int*>(b), LanesBelow(bytes / 4));
    if (!(bytes & 2)) return whole;
    const Reg last = _mm256_set1_epi32(*reinterpret_cast<const Bytes2*>(b + bytes - 2));
    return _mm256_blendv_epi8(whole, last, _mm256_cmpeq_epi32(_mm256_set1_epi32(bytes / 4), LaneIndex()));
  }
  static void StorePart(void* p, Reg v, int bytes) {
    auto* b = static_cast<uint8_t*>(p);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(b), LanesBelow(bytes / 4), v);
    if (bytes & 2) {
      const Reg last = _mm256_permutevar8x32_epi32(v, _mm256_set1_epi32(bytes / 4));
      *reinterpret_cast<Bytes2*>(b + bytes - 2) = static_cast<uint16_t>(_mm256_cvtsi256_si32(last));
    }
  }
  static Reg Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Reg Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static Reg Set64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  // ~a & b
  static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
  static Reg CmpEq16(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
  static Reg CmpEq32(Reg a, Reg b) { return _mm256_cmpeq_epi32(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg AddsU8(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  static Reg AddsU16(Reg a, Reg b) { return _mm256_adds_epu16(a, b); }
  static Reg Shl16(Reg a, int n) { return _mm256_slli_epi16(a, n); }
  static Reg Shr16(Reg a, int n) { return _mm256_srli_epi16(a, n); }
  static Reg Sar16(Reg a, int n) { return _mm256_srai_epi16(a, n); }
  static Reg Shl32(Reg a, int n) { return _mm256_slli_epi32(a, n); }
  static Reg Shr32(Reg a, int n) { return _mm256_srli_epi32(a, n); }
  static Reg Sar32(Reg a, int n) { return _mm256_srai_epi32(a, n); }
  // Unpacking and packing work within each 128-bit half: a widen followed
  // by Narrow16 gives back the same order.
  static Reg WidenLo8(Reg a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static Reg WidenHi8(Reg a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static Reg Narrow16(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  // Packing two registers of eight 32-bit values interleaves their halves;
  // the permute puts all of a before all of b.
  static Reg Pack32To16(Reg a, Reg b) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8); }
  static Reg BroadcastLane3(Reg a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
};

// Constant-initialised: nothing of this unit runs before the choice.
constexpr SpanSet kSet = Kernels<V256>::Set("AVX2");

}  // namespace

const SpanSet* Avx2Spans() { return &kSet; }

}  // namespace gamelib::render

#else

namespace gamelib::render {
const SpanSet* Avx2Spans() { return nullptr; }
}  // namespace gamelib::render

#endif
