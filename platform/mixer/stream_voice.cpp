/*
 * A stream voice pulls PCM pieces from its source, converts them into converted_, and moves them
 * into the ring, which Mix takes from. Step is the one reading step, run either by the ReadAhead
 * thread or inline from Mix, so converted_ and convertedAt_ belong to whichever side reads. ended_
 * is set once the source gave nothing more, the converter was finished and all it made reached the
 * ring.
 */
#include "mixer/stream_voice.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

// Bytes of the source read at a time.
constexpr size_t kPieceBytes = 4096;
// How long the reading thread rests when the ring is full.
constexpr auto kRest = std::chrono::milliseconds(10);

// kAheadMs of output frames: 44100 Hz gives 13230, and never fewer than 1.
size_t RingFrames(int outputRate) { return std::max<size_t>(1, static_cast<size_t>(outputRate) * StreamVoice::kAheadMs / 1000); }

}  // namespace

StreamVoice::StreamVoice(const PcmFormat& format, StreamSource* source, int outputRate, bool readInline, float gain)
    : gain(gain),
      format_(format),
      source_(source),
      readInline_(readInline),
      ring_(RingFrames(outputRate), format.channels),
      converter_(format, outputRate),
      piece_(kPieceBytes / static_cast<size_t>(format.BlockAlign()) * static_cast<size_t>(format.BlockAlign())) {
  // The thread starts in the body, once every member it uses has been built.
  if (!readInline_) thread_ = std::thread(&StreamVoice::ReadAhead, this);
}

StreamVoice::~StreamVoice() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    quit_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool StreamVoice::Convert() {
  converted_.clear();
  convertedAt_ = 0;
  // After the end piece, Convert reports false, which lets Step set ended_.
  if (sourceEnded_) return false;
  const size_t got = source_->Pull(piece_.data(), piece_.size());
  const size_t frames = got / static_cast<size_t>(format_.BlockAlign());
  // A pull of less than a whole frame counts as the end of the source, and the converter then
  // gives out what its filter holds.
  if (frames == 0) {
    sourceEnded_ = true;
    converter_.Finish(&converted_);
  } else {
    converter_.Add(piece_.data(), frames, &converted_);
  }
  return true;
}

bool StreamVoice::Step() {
  const size_t width = static_cast<size_t>(format_.channels);
  if (convertedAt_ * width < converted_.size()) {
    const size_t left = converted_.size() / width - convertedAt_;
    const size_t moved = ring_.Write(converted_.data() + convertedAt_ * width, left);
    convertedAt_ += moved;
    // A full ring moves nothing and returns false, which sends the thread to rest or ends the
    // inline fill.
    return moved > 0;
  }
  if (Convert()) return true;
  ended_.store(true, std::memory_order_release);
  return false;
}

void StreamVoice::ReadAhead() {
  while (!quit_ && !ended_) {
    if (Step()) continue;
    std::unique_lock<std::mutex> lock(wakeMutex_);
    // Wakes after kRest, or at once when the destructor sets quit_, and then tries again once the
    // mix has freed room.
    wake_.wait_for(lock, kRest, [this] { return quit_.load(); });
  }
}

void StreamVoice::Mix(float* mix, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    if (readInline_) {
      // Inline reading fills the ring to no more than its capacity before each take, so a mix
      // larger than the ring runs through the loop in ring-sized turns.
      const size_t wanted = std::min(frames - done, ring_.Capacity());
      while (ring_.Held() < wanted && Step()) {
      }
    }
    const size_t n = ring_.MixInto(mix + done * 2, frames - done, gain);
    // A dry ring ends the take; the rest of this mix stays silent for this voice.
    if (n == 0) break;
    done += n;
  }
}

}  // namespace platform
