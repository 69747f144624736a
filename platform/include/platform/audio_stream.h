// Streams of the audio service: voices that play PCM as a source delivers it
// (music read from its file while it plays) instead of from a buffer written
// whole beforehand.
#pragma once

#include <cstddef>

namespace platform {

using AudioStreamId = int;  // -1: none

// What a stream plays. The device reads it ahead of the mix on a thread of
// its own, never on the one that mixes; a device that renders on a frame
// clock (a replay's) reads it while rendering instead, so that what is heard
// is the same on every run.
class StreamSource {
 public:
  virtual ~StreamSource() = default;
  // Writes up to `bytes` bytes of PCM in the stream's format, whole frames, to
  // out and returns how many; 0 once the source has nothing more to give, and
  // on every call after that.
  virtual size_t Pull(void* out, size_t bytes) = 0;
};

}  // namespace platform
