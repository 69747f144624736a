// One stream of the mixer: its source's PCM converted to the output rate and
// held in a ring that the mix takes from without ever waiting. A thread of the
// stream's own keeps the ring full, kAheadMs ahead of the mix; a device that
// renders on a frame clock reads the source inline instead, just before each
// mix, in steps of the same size every run, so that what it renders never
// depends on how fast the reading went.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mixer/sample_ring.h"
#include "mixer/stream_converter.h"
#include "platform/audio.h"

namespace platform {

class StreamVoice {
 public:
  static constexpr int kAheadMs = 300;

  StreamVoice(const PcmFormat& format, StreamSource* source, int outputRate, bool readInline, float gain);
  // Stops the reading: the source is not called once this returns.
  ~StreamVoice();
  StreamVoice(const StreamVoice&) = delete;
  StreamVoice& operator=(const StreamVoice&) = delete;

  // The mixer's side, under its lock. Adds the next frames into mix (stereo);
  // a ring that runs dry before the source has ended leaves silence.
  void Mix(float* mix, size_t frames);
  bool Playing() const { return !(ended_.load(std::memory_order_acquire) && ring_.Held() == 0); }
  float gain;

 private:
  // One step of the reading: moves converted frames into the ring, or reads
  // and converts the next piece of the source. False when nothing moved.
  bool Step();
  bool Convert();
  void ReadAhead();

  PcmFormat format_;
  StreamSource* source_;
  bool readInline_;
  SampleRing ring_;
  StreamConverter converter_;
  std::vector<uint8_t> piece_;
  std::vector<float> converted_;  // frames not yet in the ring
  size_t convertedAt_ = 0;
  bool sourceEnded_ = false;
  std::atomic<bool> ended_{false};  // everything the source gave is in the ring
  std::atomic<bool> quit_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace platform
