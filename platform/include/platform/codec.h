// Codec service: converters from compressed audio (compressed WAVE formats,
// MP3) to PCM, in the manner of the old Audio Compression Manager: suggest a
// PCM format for a source format, convert source slices reporting the bytes
// used on both sides, estimate the output size of a source length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/operations.h"
#include "platform/wave_format.h"

namespace platform {

// A compressed source's format: the record and the extraSize bytes after it
// (as many of them as the file holds), which describe the coding.
struct CompressedFormat : WaveFormat {
  std::vector<uint8_t> extra;
};

class Converter {
 public:
  virtual ~Converter() = default;
  // Converts whole source blocks from src into dst while they fit; a source
  // shorter than one block is taken as the stream's last, short block.
  // Reports the bytes used on both sides; false on a converter failure.
  virtual bool Convert(const uint8_t* src, size_t srcBytes, size_t* srcUsed, uint8_t* dst,
                       size_t dstBytes, size_t* dstUsed) = 0;
  // Output bytes to expect for srcBytes of input.
  virtual size_t EstimateOutput(size_t srcBytes) = 0;
};

// Each operation, with what it does, is one line of codec_operations.h.
class Codec {
 public:
  virtual ~Codec() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/codec_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
