// The byte stream a decoder reads: over a file of the file layer or over memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gamelib {

class ImageStream {
 public:
  virtual ~ImageStream() = default;
  // Whole items read; 0 at the end or on failure.
  virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
  // origin 0: from the start, 1: from the current position, 2: from the end.
  virtual int Seek(long offset, int origin) = 0;
  virtual long Tell() = 0;
};

class MemoryImageStream final : public ImageStream {
 public:
  MemoryImageStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  size_t Read(void* buffer, size_t size, size_t count) override;
  int Seek(long offset, int origin) override;
  long Tell() override { return static_cast<long>(position_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Reads exactly n bytes; false when fewer were there.
bool ReadBytes(ImageStream& stream, void* buffer, size_t n);
// Reads up to n bytes one at a time in blocks; returns how many arrived.
size_t ReadUpTo(ImageStream& stream, void* buffer, size_t n);
// Total size of the stream; the position is kept. -1 when it cannot be told.
long StreamSize(ImageStream& stream);

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace gamelib
