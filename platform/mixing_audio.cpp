/*
 * A software mixer of PCM buffers: each buffer is a Voice in voices_, addressed by its index as
 * AudioBufferId, and every call takes mutex_, so Render and the calls that change buffers never
 * overlap. Render clears a stereo float mix, lets MixVoice add each playing voice with linear
 * interpolation between frames, then writes the mix in the output format. A voice's position is a
 * frame index in 32.32 fixed point, moved by a step from the two rates. Duplicate shares the
 * sample bytes, so writes through Lock are heard in every copy.
 */
#include "platform/mixing_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

bool FormatSupported(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         f.sampleRate >= kMinBufferRate && f.sampleRate <= kMaxBufferRate;
}

// One sample of frame index as a float in -32768..32767 units.
inline float SampleAt(const uint8_t* data, const PcmFormat& f, uint32_t frame, int channel) {
  // A mono source gives its one channel to both sides.
  const int ch = f.channels == 2 ? channel : 0;
  // 8-bit samples are unsigned around 128: 128 maps to 0 and 255 to 32512.
  if (f.bitsPerSample == 8) return (static_cast<int>(data[frame * f.channels + ch]) - 128) * 256.0f;
  const uint8_t* p = data + (static_cast<size_t>(frame) * f.channels + ch) * 2;
  // Little-endian signed 16-bit, put together from its two bytes.
  return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

float MixingAudio::GainOf(int hundredthsDb) {
  // -10000 hundredths of a dB and below are silence; 0 and above are full gain.
  if (hundredthsDb <= -10000) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  // Amplitude is 10^(dB / 20) with dB = hundredths / 100, hence / 2000: -600 gives about 0.501.
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

MixingAudio::Voice* MixingAudio::Find(AudioBufferId buffer) {
  // Released slots stay in voices_ with used false, so their ids read as missing.
  if (buffer < 0 || static_cast<size_t>(buffer) >= voices_.size() || !voices_[buffer].used) {
    return nullptr;
  }
  return &voices_[buffer];
}

AudioBufferId MixingAudio::Store(Voice voice) {
  voice.used = true;
  // The lowest free slot is reused, so a released id can come back for a new buffer.
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].used) {
      voices_[i] = std::move(voice);
      return static_cast<AudioBufferId>(i);
    }
  }
  voices_.push_back(std::move(voice));
  return static_cast<AudioBufferId>(voices_.size() - 1);
}

AudioBufferId MixingAudio::CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags) {
  // The old device refused buffers below 4 bytes and above 256 MiB.
  if (!FormatSupported(format) || bytes < 4 || bytes > (256u << 20)) return -1;
  if (flags & kBufferPrimary) return -1;
  Voice voice;
  // New samples start at the silent level, 0x80 for 8-bit, 0 for 16-bit.
  voice.samples = std::make_shared<std::vector<uint8_t>>(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  voice.format = format;
  voice.bytes = bytes;
  // Bytes short of a whole frame at the end are never played.
  voice.frames = bytes / static_cast<uint32_t>(format.BlockAlign());
  std::lock_guard<std::mutex> lock(mutex_);
  return Store(std::move(voice));
}

AudioBufferId MixingAudio::Duplicate(AudioBufferId source) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* original = Find(source);
  if (!original) return -1;
  Voice copy;
  // The copy shares the sample bytes but has its own position, play state and volume, starting
  // from Voice's defaults.
  copy.samples = original->samples;
  copy.format = original->format;
  copy.bytes = original->bytes;
  copy.frames = original->frames;
  return Store(std::move(copy));
}

void MixingAudio::Release(AudioBufferId buffer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Resetting to Voice{} drops this slot's hold on the shared samples; a duplicate keeps them.
  if (Voice* v = Find(buffer)) *v = Voice{};
}

void MixingAudio::ReleaseAllBuffers() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

int MixingAudio::LiveBuffers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

bool MixingAudio::Lock(AudioBufferId buffer, uint32_t offset, uint32_t bytes, void** part1,
                       uint32_t* bytes1, void** part2, uint32_t* bytes2) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  // A range may be as long as the whole buffer; the part past its end wraps to the start.
  if (!v || offset >= v->bytes || bytes > v->bytes || bytes == 0) return false;
  uint8_t* base = v->samples->data();
  // In a 1000-byte buffer, offset 900 and 300 bytes give part1 100 bytes at 900 and part2 the
  // other 200 from 0.
  const uint32_t first = std::min(bytes, v->bytes - offset);
  *part1 = base + offset;
  *bytes1 = first;
  // part2 is null when the range does not wrap.
  if (part2) *part2 = first < bytes ? base : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  return true;
}

bool MixingAudio::Unlock(AudioBufferId buffer, void*, uint32_t, void*, uint32_t) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Writes went straight into the samples, so Unlock only checks the id.
  return Find(buffer) != nullptr;
}

bool MixingAudio::Play(AudioBufferId buffer, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  // A once-played buffer that stands at its end starts and ends at once.
  if (!loop && (v->position >> 32) >= v->frames) {
    v->playing = false;
    return true;
  }
  // A loop asked for at the end starts over at frame 0.
  if (loop && (v->position >> 32) >= v->frames) v->position = 0;
  v->playing = true;
  v->loop = loop;
  return true;
}

bool MixingAudio::Stop(AudioBufferId buffer) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->playing = false;
  return true;
}

bool MixingAudio::Status(AudioBufferId buffer, uint32_t* status) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  *status = v->playing ? (uint32_t{kStatusPlaying} | (v->loop ? uint32_t{kStatusLooping} : 0u)) : 0u;
  return true;
}

bool MixingAudio::PlayCursor(AudioBufferId buffer, uint32_t* bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  // A stopped voice can rest at its end; the clamp keeps the cursor within the buffer.
  const uint64_t frame = std::min<uint64_t>(v->position >> 32, v->frames);
  *bytes = static_cast<uint32_t>(frame * static_cast<uint64_t>(v->format.BlockAlign()));
  return true;
}

bool MixingAudio::SetPosition(AudioBufferId buffer, uint32_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v || bytes > v->bytes) return false;
  // Bytes round down to a whole frame and the fraction clears.
  v->position = (static_cast<uint64_t>(bytes / v->format.BlockAlign())) << 32;
  return true;
}

bool MixingAudio::SetVolume(AudioBufferId buffer, int hundredthsDb) {
  // The range is checked before the lock is taken.
  if (hundredthsDb < -10000 || hundredthsDb > 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->volume = hundredthsDb;
  v->gain = GainOf(hundredthsDb);
  return true;
}

void MixingAudio::SetOutputFormat(const PcmFormat& format) {
  std::lock_guard<std::mutex> lock(mutex_);
  output_ = format;
}

PcmFormat MixingAudio::OutputFormat() {
  std::lock_guard<std::mutex> lock(mutex_);
  return output_;
}

void MixingAudio::MixVoice(Voice& v, float* mix, size_t frames, int outRate) {
  const uint8_t* data = v.samples->data();
  // Source frames per output frame in 32.32: 22050 into 44100 gives 0x80000000, half a frame each
  // output frame.
  const uint64_t step = (static_cast<uint64_t>(v.format.sampleRate) << 32) / static_cast<uint64_t>(outRate);
  const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
  for (size_t i = 0; i < frames; ++i) {
    // Past the end a looped voice wraps by the remainder, keeping its fraction; a once-played one
    // stops at its end.
    if (v.position >= end) {
      if (!v.loop || v.frames == 0) {
        v.playing = false;
        v.position = end;
        return;
      }
      v.position %= end;
    }
    const uint32_t index = static_cast<uint32_t>(v.position >> 32);
    const float frac = static_cast<float>(v.position & 0xFFFFFFFFu) / 4294967296.0f;
    uint32_t next = index + 1;
    // The last frame blends toward frame 0 when looping and toward itself otherwise, so no frame
    // past the buffer is read.
    if (next >= v.frames) next = v.loop ? 0 : index;
    for (int c = 0; c < 2; ++c) {
      const float a = SampleAt(data, v.format, index, c);
      const float b = SampleAt(data, v.format, next, c);
      mix[i * 2 + c] += (a + (b - a) * frac) * v.gain;
    }
    v.position += step;
  }
  // Checked again after the loop, so a voice that reaches its end on the last output frame stops
  // in this call.
  if (v.position >= end && !v.loop) {
    v.playing = false;
    v.position = end;
  }
}

void MixingAudio::Render(void* out, size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A BlockAlign of at least 1 keeps an unset output format from dividing by zero.
  const int outAlign = std::max(1, output_.BlockAlign());
  const size_t frames = bytes / static_cast<size_t>(outAlign);
  mix_.assign(frames * 2, 0.0f);
  for (Voice& v : voices_) {
    // A silent voice still moves on, so that it ends when it would have been heard.
    if (v.used && v.playing) MixVoice(v, mix_.data(), frames, output_.sampleRate);
  }
  uint8_t* dst = static_cast<uint8_t*>(out);
  // Silence fills first, so bytes after the last whole frame still hold the silent level.
  std::memset(dst, output_.bitsPerSample == 8 ? 0x80 : 0, bytes);
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < output_.channels; ++c) {
      // Mono output averages the two sides of the mix.
      float s = output_.channels == 2 ? mix_[i * 2 + c] : (mix_[i * 2] + mix_[i * 2 + 1]) * 0.5f;
      const int value = static_cast<int>(std::lrint(std::clamp(s, -32768.0f, 32767.0f)));
      if (output_.bitsPerSample == 8) {
        // 8-bit output keeps the top byte and recentres on 128: -32768 gives 0 and 32767 gives
        // 255.
        dst[i * output_.channels + c] = static_cast<uint8_t>((value >> 8) + 128);
      } else {
        const size_t at = (i * output_.channels + c) * 2;
        // 16-bit output is written low byte first.
        dst[at] = static_cast<uint8_t>(value & 0xFF);
        dst[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
      }
    }
  }
}

}  // namespace platform
