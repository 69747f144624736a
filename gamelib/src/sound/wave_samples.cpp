// Reading a WAVE file's format record for the layout of its samples.
#include "sound/wave_samples.h"

#include <algorithm>
#include <cstring>

#include "core/le_bytes.h"

namespace gamelib {
namespace {

// The extensible record adds 22 bytes to the plain one's 18: the valid bits,
// the speaker mask and the subformat, a GUID whose first two bytes are a
// format tag and whose other fourteen are always the same.
constexpr uint32_t kExtensibleBytes = 40;
constexpr uint16_t kExtensibleExtra = 22;
constexpr size_t kValidBitsAt = 18;
constexpr size_t kSubformatAt = 24;
constexpr uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Integers up to this many bytes a sample are the device's own.
constexpr int kStoredBytes = 2;
constexpr int kMaxIntegerBytes = 4;

platform::WaveFormat PcmRecord(int channels, uint32_t rate, int bits) {
  platform::WaveFormat f;
  f.formatTag = kWaveTagPcm;
  f.channels = static_cast<uint16_t>(channels);
  f.samplesPerSec = rate;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{rate} * f.blockAlign, UINT32_MAX));
  f.bitsPerSample = static_cast<uint16_t>(bits);
  return f;
}

WaveSamples Refuse(WaveSamples w) {
  w.kind = WaveSampleKind::Refused;
  return w;
}

// Whether the sizes agree: a float fills its container exactly; an
// integer's valid bits lie within its bits per sample, and those within the
// container.
bool SizesAgree(bool isFloat, int containerBytes, int bits, int validBits) {
  const int containerBits = containerBytes * 8;
  if (isFloat) return (containerBytes == 4 || containerBytes == 8) && bits == containerBits && validBits == bits;
  return containerBytes >= 1 && containerBytes <= kMaxIntegerBytes && validBits >= 1 && validBits <= bits &&
         bits <= containerBits;
}

}  // namespace

WaveSamples ReadWaveSamples(const uint8_t* body, uint32_t size, const platform::WaveFormat& record) {
  WaveSamples w;
  w.channels = record.channels;
  w.tag = record.formatTag;
  w.bits = record.bitsPerSample;
  if (record.channels == 0) return w;
  if (w.tag == kWaveTagPcm && (w.bits == 8 || w.bits == 16)) {
    w.kind = WaveSampleKind::Stored;
    w.output = record;
    return w;
  }
  int validBits = w.bits;
  if (w.tag == kWaveTagExtensible) {
    if (size < kExtensibleBytes || record.extraSize < kExtensibleExtra ||
        std::memcmp(body + kSubformatAt + 2, kSubformatTail, sizeof kSubformatTail) != 0) {
      return Refuse(w);
    }
    w.tag = LoadLe16(body + kSubformatAt);
    // Writers that do not pad leave it 0 or equal to the bits.
    if (const int valid = LoadLe16(body + kValidBitsAt); valid != 0) validBits = valid;
    if (w.tag != kWaveTagPcm && w.tag != kWaveTagFloat) return Refuse(w);
  } else if (w.tag != kWaveTagPcm && w.tag != kWaveTagFloat) {
    return w;
  }
  const bool isFloat = w.tag == kWaveTagFloat;
  const int containerBytes = record.blockAlign / record.channels;
  if (record.channels > kMaxWaveChannels || record.blockAlign % record.channels != 0 ||
      !SizesAgree(isFloat, containerBytes, w.bits, validBits)) {
    return Refuse(w);
  }
  if (!isFloat && containerBytes <= kStoredBytes) {
    w.kind = WaveSampleKind::Stored;
    w.output = PcmRecord(record.channels, record.samplesPerSec, containerBytes * 8);
    return w;
  }
  w.kind = WaveSampleKind::Widened;
  w.layout = SampleLayout{containerBytes, isFloat, validBits};
  w.output = PcmRecord(record.channels, record.samplesPerSec, 16);
  return w;
}

}  // namespace gamelib
