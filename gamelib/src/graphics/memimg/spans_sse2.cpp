// The SSE2 spans: the baseline of every x86-64 processor.
#include "graphics/memimg/spans.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "graphics/memimg/span_kernels.h"

namespace gamelib::render {
namespace {

// The register model that the shared kernels are built from: each operation on a 16-byte register
// maps to one SSE2 intrinsic or a short run of them.
struct V128 {
  using Reg = __m128i;
  static constexpr int kBytes = 16;
  // Unaligned load and store, so p needs no particular alignment.
  static Reg Load(const void* p) { return _mm_loadu_si128(static_cast<const Reg*>(p)); }
  static void Store(void* p, Reg v) { _mm_storeu_si128(static_cast<Reg*>(p), v); }
  // A non-temporal store: unlike Store, the intrinsic requires p to be 16-byte aligned.
  static void Stream(void* p, Reg v) { _mm_stream_si128(static_cast<Reg*>(p), v); }
  static Reg Zero() { return _mm_setzero_si128(); }
  // The first bytes of a register (0 < bytes < 16, even). SSE2 has no
  // masked moves: the part is put together from plain 8-, 4- and 2-byte
  // moves, the last ones first on loading.
  static Reg LoadPart(const void* p, int bytes) {
    // For example, with bytes = 14 the 2 bytes at offset 12 go in first. They are shifted up to
    // bytes 4-5 under the 4 bytes from offset 8. Then the first 8 bytes take the low half and the
    // rest moves to the high half. Bytes 14-15 stay zero, and nothing past p + bytes is read.
    const auto* b = static_cast<const uint8_t*>(p);
    int at = bytes;
    Reg v = _mm_setzero_si128();
    if (bytes & 2) {
      at -= 2;
      v = _mm_cvtsi32_si128(*reinterpret_cast<const Bytes2*>(b + at));
    }
    if (bytes & 4) {
      at -= 4;
      v = _mm_or_si128(_mm_slli_si128(v, 4), _mm_cvtsi32_si128(static_cast<int>(*reinterpret_cast<const Bytes4*>(b + at))));
    }
    // At most 6 bytes have been gathered by now, so they fit in the high half. With bytes = 8
    // alone, the high half is zero.
    if (bytes & 8) v = _mm_unpacklo_epi64(_mm_loadl_epi64(static_cast<const Reg*>(p)), v);
    return v;
  }
  // This writes exactly `bytes` bytes, the lowest first, shifting the register down after each
  // piece. For example, bytes = 6 writes 4 bytes and then 2.
  static void StorePart(void* p, Reg v, int bytes) {
    auto* b = static_cast<uint8_t*>(p);
    if (bytes & 8) {
      _mm_storel_epi64(reinterpret_cast<Reg*>(b), v);
      v = _mm_srli_si128(v, 8);
      b += 8;
    }
    if (bytes & 4) {
      *reinterpret_cast<Bytes4*>(b) = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
      v = _mm_srli_si128(v, 4);
      b += 4;
    }
    if (bytes & 2) *reinterpret_cast<Bytes2*>(b) = static_cast<uint16_t>(_mm_cvtsi128_si32(v));
  }
  // The int is cast to short, so 0xFFFF and -1 give the same lanes.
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
  // These adds saturate: 8-bit lanes stop at 255 and 16-bit lanes at 65535.
  static Reg AddsU8(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
  static Reg AddsU16(Reg a, Reg b) { return _mm_adds_epu16(a, b); }
  static Reg Shl16(Reg a, int n) { return _mm_slli_epi16(a, n); }
  static Reg Shr16(Reg a, int n) { return _mm_srli_epi16(a, n); }
  static Reg Sar16(Reg a, int n) { return _mm_srai_epi16(a, n); }
  static Reg Shl32(Reg a, int n) { return _mm_slli_epi32(a, n); }
  static Reg Shr32(Reg a, int n) { return _mm_srli_epi32(a, n); }
  static Reg Sar32(Reg a, int n) { return _mm_srai_epi32(a, n); }
  // These zero-extend bytes 0-7 (Lo) or bytes 8-15 (Hi) into eight 16-bit lanes.
  static Reg WidenLo8(Reg a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static Reg WidenHi8(Reg a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  // The 16-bit lanes are read as signed and clamped to 0..255, so negative lanes become 0. lo
  // fills bytes 0-7 and hi fills bytes 8-15.
  static Reg Narrow16(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  // The 32-bit lanes are clamped to -32768..32767.
  static Reg Pack32To16(Reg a, Reg b) { return _mm_packs_epi32(a, b); }
  // The 0xFF shuffle copies word 3 into words 0-3 and word 7 into words 4-7, so each 64-bit half
  // repeats its own fourth lane.
  static Reg BroadcastLane3(Reg a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
};

// Constant-initialised: nothing of this unit runs before the choice.
constexpr SpanSet kSet = Kernels<V128>::Set("SSE2");

}  // namespace

const SpanSet* Sse2Spans() { return &kSet; }

}  // namespace gamelib::render

#else

namespace gamelib::render {
// Without SSE2 at compile time there is no set, so callers must allow for nullptr.
const SpanSet* Sse2Spans() { return nullptr; }
}  // namespace gamelib::render

#endif
