// The byte stream a decoder reads: the file layer's stream view, over a file
// or over memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/file_access.h"

namespace gamelib {

using ImageStream = const Stream;

// A memory stream together with its position record (tests, fuzz targets).
class MemoryImageStream {
 public:
  MemoryImageStream(const void* bytes, size_t size) : stream_(OpenMemoryStream(data_, bytes, size)) {}
  MemoryImageStream(const MemoryImageStream&) = delete;
  MemoryImageStream& operator=(const MemoryImageStream&) = delete;
  operator const Stream&() const { return stream_; }

 private:
  MemoryStreamData data_;
  Stream stream_;
};

// Reads exactly n bytes; false when fewer were there.
bool ReadBytes(ImageStream& stream, void* buffer, size_t n);
// Reads up to n bytes; returns how many arrived.
size_t ReadUpTo(ImageStream& stream, void* buffer, size_t n);
// Total size of the stream; the position is kept. -1 when it cannot be told.
long StreamSize(ImageStream& stream);

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace gamelib
