// Wide integer and floating-point samples made 16-bit ones.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/le_bytes.h"
#include "sound/wave_samples.h"

namespace gamelib {
namespace {

constexpr int32_t kMax16 = 32767;
constexpr int32_t kMin16 = -32768;
constexpr double kFullScale = 32768.0;

// An integer sample moved to the top of 32 bits, its padding cleared.
int32_t TopAligned(const uint8_t* p, int bytes, uint32_t validMask) {
  uint32_t raw = 0;
  for (int i = 0; i < bytes; ++i) raw |= static_cast<uint32_t>(p[i]) << (8 * (4 - bytes + i));
  return static_cast<int32_t>(raw & validMask);
}

// The top 16 bits, rounded by the bits below them: a sample that rounds past
// the largest one stays the largest.
int16_t RoundTo16(int32_t top) {
  return static_cast<int16_t>(std::min<int64_t>((int64_t{top} + 0x8000) >> 16, kMax16));
}

// Full scale is +-1; beyond it clips, and NaN (which has no level) is silence.
int16_t FloatTo16(double v) {
  if (std::isnan(v)) return 0;
  const double scaled = v * kFullScale;
  if (scaled >= kMax16) return kMax16;
  if (scaled <= kMin16) return kMin16;
  return static_cast<int16_t>(std::floor(scaled + 0.5));
}

// The floating-point number whose bits these are (the browser's library
// has no std::bit_cast).
template <typename Float, typename Bits>
Float FloatOfBits(Bits bits) {
  static_assert(sizeof(Float) == sizeof(Bits));
  Float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <typename Read>
void Widen(const uint8_t* src, size_t count, int bytes, uint8_t* dst, Read read) {
  for (size_t i = 0; i < count; ++i) {
    StoreLe16(dst + 2 * i, static_cast<uint16_t>(read(src + i * static_cast<size_t>(bytes))));
  }
}

}  // namespace

void WidenTo16(const uint8_t* src, size_t count, const SampleLayout& layout, uint8_t* dst) {
  if (layout.isFloat && layout.bytes == 8) {
    return Widen(src, count, 8, dst, [](const uint8_t* p) { return FloatTo16(FloatOfBits<double>(LoadLe64(p))); });
  }
  if (layout.isFloat) {
    return Widen(src, count, 4, dst, [](const uint8_t* p) { return FloatTo16(FloatOfBits<float>(LoadLe32(p))); });
  }
  const uint32_t validMask = ~uint32_t{0} << (32 - layout.validBits);
  const int bytes = layout.bytes;
  Widen(src, count, bytes, dst,
        [bytes, validMask](const uint8_t* p) { return RoundTo16(TopAligned(p, bytes, validMask)); });
}

}  // namespace gamelib
