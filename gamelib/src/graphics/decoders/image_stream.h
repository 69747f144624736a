// The byte stream a decoder reads: the file layer's stream view, over a file
// or over memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/le_bytes.h"
#include "files/file_access.h"

namespace gamelib {

using ImageStream = const Stream;

// Total size of the stream, the position kept; -1 when it cannot be told or
// is beyond what a decoder's arithmetic takes.
inline long StreamSize(ImageStream& stream) {
  const int64_t size = StreamLength(stream);
  return size > 0x7FFFFFFF ? -1 : static_cast<long>(size);
}

}  // namespace gamelib
