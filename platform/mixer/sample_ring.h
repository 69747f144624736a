// A ring of interleaved float samples between one writer and one reader on
// different threads: neither ever waits for the other. The counts only grow;
// each side moves its own and reads the other's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class SampleRing {
 public:
  SampleRing(size_t frames, int channels)
      : width_(static_cast<size_t>(channels)), frames_(frames), samples_(frames * width_) {}

  size_t Capacity() const { return frames_; }
  // The writer's side: frames it may add, and adding them.
  size_t Room() const { return frames_ - Held(); }
  size_t Write(const float* in, size_t frames);
  // The reader's side: frames waiting, and taking them (added into mix as
  // stereo at gain).
  size_t Held() const { return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire); }
  size_t MixInto(float* mix, size_t frames, float gain);

 private:
  size_t width_;
  size_t frames_;
  std::vector<float> samples_;
  std::atomic<size_t> written_{0};
  std::atomic<size_t> read_{0};
};

}  // namespace platform
