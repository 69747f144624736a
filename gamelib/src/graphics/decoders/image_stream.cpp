#include "graphics/decoders/image_stream.h"

namespace gamelib {

bool ReadBytes(ImageStream& stream, void* buffer, size_t n) {
  return n == 0 || ReadUpTo(stream, buffer, n) == n;
}

// Reads in byte items so that a short read still delivers what was there.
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
  const int64_t here = stream.Tell();
  if (here < 0 || stream.Seek(0, 2) != 0) return -1;
  const int64_t size = stream.Tell();
  stream.Seek(here, 0);
  return size > 0x7FFFFFFF ? -1 : static_cast<long>(size);
}

}  // namespace gamelib
