#include "graphics/decoders/image_stream.h"

#include <algorithm>
#include <cstring>

namespace gamelib {

size_t MemoryImageStream::Read(void* buffer, size_t size, size_t count) {
  if (size == 0 || position_ >= size_) return 0;
  const size_t items = std::min(count, (size_ - position_) / size);
  std::memcpy(buffer, data_ + position_, items * size);
  position_ += items * size;
  return items;
}

int MemoryImageStream::Seek(long offset, int origin) {
  long base = 0;
  if (origin == 1) base = static_cast<long>(position_);
  if (origin == 2) base = static_cast<long>(size_);
  const long target = base + offset;
  if (target < 0) return -1;
  position_ = static_cast<size_t>(target);
  return 0;
}

bool ReadBytes(ImageStream& stream, void* buffer, size_t n) {
  return n == 0 || ReadUpTo(stream, buffer, n) == n;
}

// Reads in byte items so that it works the same whichever way the stream
// below counts (items or bytes).
size_t ReadUpTo(ImageStream& stream, void* buffer, size_t n) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    const size_t got = stream.Read(out + done, 1, n - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

long StreamSize(ImageStream& stream) {
  const long here = stream.Tell();
  if (here < 0 || stream.Seek(0, 2) != 0) return -1;
  const long size = stream.Tell();
  stream.Seek(here, 0);
  return size;
}

}  // namespace gamelib
