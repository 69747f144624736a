// The mixer's streams: created, mixed after the buffers, released.
#include <memory>

#include "mixer/mixing_audio.h"
#include "mixer/stream_voice.h"

namespace platform {
namespace {

// Accepts mono or stereo, 8 or 16 bits, at a rate within the buffer bounds; any other format makes
// CreateStream return -1.
bool StreamFormatSupported(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         f.sampleRate >= kMinBufferRate && f.sampleRate <= kMaxBufferRate;
}

}  // namespace

// Defaulted here, where StreamVoice is a complete type, so the unique_ptrs in streams_ can be
// destroyed.
MixingAudio::MixingAudio() = default;
MixingAudio::~MixingAudio() = default;

// Also yields null for a released slot, since ReleaseStream leaves its pointer empty.
StreamVoice* MixingAudio::FindStream(AudioStreamId stream) {
  if (stream < 0 || static_cast<size_t>(stream) >= streams_.size()) return nullptr;
  return streams_[static_cast<size_t>(stream)].get();
}

AudioStreamId MixingAudio::CreateStream(const PcmFormat& format, StreamSource* source, int hundredthsDb) {
  CatchUp();
  if (!source || !StreamFormatSupported(format) || hundredthsDb < -10000 || hundredthsDb > 0) return -1;
  // Built before the mixer lock is taken: OutputFormat takes that std::mutex itself, and locking
  // it twice on one thread is not allowed.
  auto voice = std::make_unique<StreamVoice>(format, source, OutputFormat().sampleRate, ReadsStreamsInline(),
                                             GainOf(hundredthsDb));
  std::lock_guard<std::mutex> lock(mutex_);
  // Reuses the lowest empty slot: with streams 0 and 1 created and 0 released, the next stream
  // gets id 0 again.
  for (size_t i = 0; i < streams_.size(); ++i) {
    if (!streams_[i]) {
      streams_[i] = std::move(voice);
      return static_cast<AudioStreamId>(i);
    }
  }
  streams_.push_back(std::move(voice));
  return static_cast<AudioStreamId>(streams_.size() - 1);
}

bool MixingAudio::SetStreamVolume(AudioStreamId stream, int hundredthsDb) {
  CatchUp();
  if (hundredthsDb < -10000 || hundredthsDb > 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  StreamVoice* voice = FindStream(stream);
  if (!voice) return false;
  voice->gain = GainOf(hundredthsDb);
  return true;
}

bool MixingAudio::IsStreamPlaying(AudioStreamId stream, bool* playing) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  StreamVoice* voice = FindStream(stream);
  if (!voice) return false;
  *playing = voice->Playing();
  return true;
}

// The stream's reading stops outside the mixer lock, so that the output
// never waits for it.
void MixingAudio::ReleaseStream(AudioStreamId stream) {
  CatchUp();
  // Moving the pointer out leaves the slot empty for reuse; the StreamVoice is destroyed when
  // voice leaves scope, after the lock guard has let go.
  std::unique_ptr<StreamVoice> voice;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (FindStream(stream)) voice = std::move(streams_[static_cast<size_t>(stream)]);
  }
}

// Mixer lock held.
void MixingAudio::MixStreams(float* mix, size_t frames) {
  // Render calls this after mixing the buffers, so streams add onto that mix in slot order.
  for (const std::unique_ptr<StreamVoice>& voice : streams_) {
    if (voice && voice->Playing()) voice->Mix(mix, frames);
  }
}

}  // namespace platform
