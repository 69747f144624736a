// Codec service: converters from compressed audio (compressed WAVE formats,
// MP3) to PCM, in the manner of the Audio Compression Manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> extra;
};

class Converter {
 public:
  virtual ~Converter() = default;
  // Converts from src into dst; reports the bytes used on both sides.
  virtual bool Convert(const uint8_t* src, size_t srcBytes, size_t* srcUsed, uint8_t* dst,
                       size_t dstBytes, size_t* dstUsed) = 0;
  // Output bytes to expect for srcBytes of input.
  virtual size_t EstimateOutput(size_t srcBytes) = 0;
};

class Codec {
 public:
  virtual ~Codec() = default;
  // The PCM format a converter for source produces; false when none exists.
  virtual bool SuggestPcm(const WaveFormat& source, WaveFormat* pcm) = 0;
  virtual Converter* OpenConverter(const WaveFormat& source, const WaveFormat& pcm) = 0;
  virtual void CloseConverter(Converter* converter) = 0;
};

}  // namespace platform
