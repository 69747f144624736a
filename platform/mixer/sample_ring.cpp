/*
 * Each side loads its own count relaxed and the other's with acquire, then stores its own with
 * release, so the reader sees every sample the writer copied before the count moved, and the
 * writer reuses only slots the reader has finished with.
 */
#include "mixer/sample_ring.h"

#include <algorithm>

namespace platform {

size_t SampleRing::Write(const float* in, size_t frames) {
  const size_t start = written_.load(std::memory_order_relaxed);
  // Written minus read is the frames held, so what is left of the capacity is the room; a full
  // ring takes none.
  frames = std::min(frames, frames_ - (start - read_.load(std::memory_order_acquire)));
  for (size_t i = 0; i < frames; ++i) {
    const size_t at = (start + i) % frames_ * width_;
    std::copy_n(in + i * width_, width_, samples_.data() + at);
  }
  written_.store(start + frames, std::memory_order_release);
  return frames;
}

size_t SampleRing::MixInto(float* mix, size_t frames, float gain) {
  const size_t start = read_.load(std::memory_order_relaxed);
  frames = std::min(frames, written_.load(std::memory_order_acquire) - start);
  for (size_t i = 0; i < frames; ++i) {
    const float* s = samples_.data() + (start + i) % frames_ * width_;
    // A mono ring has width 1, so s[0] and s[width_ - 1] are the same sample and it goes to both
    // sides.
    mix[i * 2] += s[0] * gain;
    mix[i * 2 + 1] += s[width_ - 1] * gain;
  }
  read_.store(start + frames, std::memory_order_release);
  return frames;
}

}  // namespace platform
