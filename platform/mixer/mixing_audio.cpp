#include "mixer/mixing_audio.h"

#include "mixer/stream_voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

bool FormatSupported(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         f.sampleRate >= kMinBufferRate && f.sampleRate <= kMaxBufferRate;
}

// The most a buffer's own bytes may be, as on the old device.
constexpr uint32_t kMaxBufferBytes = 256u << 20;
// What the converted copy of one buffer may take: 24 times the buffer's own
// bytes (an 8 kHz sound of 8-bit samples grows 22 times, a 22 kHz one 4
// times), or 16 MiB where that is more, and never more than a buffer's bytes
// may be. Only sounds far below the rates sound files have, or of a length no
// sound has, reach these bounds: a 100 Hz sound grows 1764 times.
constexpr uint64_t kCopyGrowth = 24;
constexpr uint64_t kCopyFloor = uint64_t{16} << 20;
constexpr uint64_t kCopyCeiling = kMaxBufferBytes;

bool CopyFits(const PcmFormat& format, uint32_t bytes, int outputRate) {
  const uint64_t copy = ResampledBytes(format, bytes, outputRate);
  return copy <= kCopyCeiling && copy <= std::max(kCopyFloor, kCopyGrowth * bytes);
}

uint64_t Digest(const std::vector<uint8_t>& bytes) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The mix as 16-bit little-endian stereo: each sample clamped and rounded to
// the nearest integer, halves to even, as lrint rounds. SSE2 converts four
// at a time in the processor's default rounding, which is that one. Adding
// and taking away 1.5 x 2^23 leaves a float of magnitude below 2^22 rounded
// that way too (the sum's unit is 1): the samples past the last four, and
// every sample where there is no SSE2.
void WriteStereo16(const float* mix, size_t frames, uint8_t* dst) {
  constexpr float kRound = 12582912.0f;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128 low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f);
  for (; i + 8 <= frames * 2; i += 8) {
    const __m128i a = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(mix + i), low), high));
    const __m128i b = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(mix + i + 4), low), high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_packs_epi32(a, b));  // x86: little-endian
  }
#endif
  for (; i < frames * 2; ++i) {
    const float clamped = std::min(std::max(mix[i], -32768.0f), 32767.0f);
    const auto value = static_cast<uint16_t>(static_cast<int32_t>((clamped + kRound) - kRound));
    dst[2 * i] = static_cast<uint8_t>(value & 0xFF);
    dst[2 * i + 1] = static_cast<uint8_t>(value >> 8);
  }
}

// A stretch of converted frames that can be added without a check per frame.
struct Run {
  const float* samples;
  uint32_t frames;
};

// Where the frames from position on come from: the loop's own ends while the
// voice loops (the head only once it has come round), the body otherwise;
// nowhere (null) for a sound of silence alone.
Run RunAt(const ResampledSound& s, uint32_t position, bool loop, bool wrapped) {
  const uint32_t end = s.Frames();
  if (s.body.empty()) return {nullptr, end - position};
  const uint32_t tailStart = end - s.TailFrames();
  const size_t width = static_cast<size_t>(s.channels);
  if (loop && position >= tailStart) return {s.loopTail.data() + (position - tailStart) * width, end - position};
  const uint32_t bodyEnd = loop ? tailStart : end;
  if (loop && wrapped && position < s.HeadFrames()) {
    return {s.loopHead.data() + position * width, std::min(s.HeadFrames(), bodyEnd) - position};
  }
  return {s.body.data() + position * width, bodyEnd - position};
}

void AddRun(const float* in, int channels, uint32_t frames, float leftGain, float rightGain, float* mix) {
  if (channels == 2) {
    for (uint32_t i = 0; i < frames * 2; i += 2) {
      mix[i] += in[i] * leftGain;
      mix[i + 1] += in[i + 1] * rightGain;
    }
    return;
  }
  for (uint32_t i = 0; i < frames; ++i) {
    mix[i * 2] += in[i] * leftGain;
    mix[i * 2 + 1] += in[i] * rightGain;
  }
}

// Converts the bytes as samples of the given rate instead of their own.
ResampledSound ConvertAt(const std::vector<uint8_t>& bytes, PcmFormat format, int rate, int outputRate) {
  format.sampleRate = rate;
  return ResampleSound(bytes.data(), static_cast<uint32_t>(bytes.size()), format, outputRate);
}

}  // namespace

float MixingAudio::GainOf(int hundredthsDb) {
  if (hundredthsDb <= -10000) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// A pan lowers one channel below the volume, in decibels as the volume is.
void MixingAudio::SetGains(Voice& v) {
  v.leftGain = GainOf(v.volume - std::max(v.pan, 0));
  v.rightGain = GainOf(v.volume + std::min(v.pan, 0));
}

const ResampledSound& MixingAudio::HeardBy(const Voice& v) {
  return v.frequency == 0 ? v.data->heard : v.data->retuned.at(v.frequency);
}

void MixingAudio::Retune(Voice& v, int frequency) {
  const uint32_t source = HeardBy(v).SourceOfFrame(v.position);
  v.frequency = frequency == v.data->format.sampleRate ? 0 : frequency;
  v.position = HeardBy(v).FrameOfSource(source);
  DropUnusedCopies(*v.data);
}

void MixingAudio::DropUnusedCopies(SoundData& d) {
  for (auto it = d.retuned.begin(); it != d.retuned.end();) {
    const bool used = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
      return v.used && v.data.get() == &d && v.frequency == it->first;
    });
    it = used ? std::next(it) : d.retuned.erase(it);
  }
}

MixingAudio::Voice* MixingAudio::Find(AudioBufferId buffer) {
  if (buffer < 0 || static_cast<size_t>(buffer) >= voices_.size() || !voices_[buffer].used) {
    return nullptr;
  }
  return &voices_[buffer];
}

AudioBufferId MixingAudio::Store(Voice voice) {
  voice.used = true;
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
  if (!FormatSupported(format) || bytes < 4 || bytes > kMaxBufferBytes) return -1;
  if (flags & kBufferPrimary) return -1;
  // A sound whose converted copy would be out of all proportion is refused,
  // as a device refuses a buffer it has no memory for.
  if (!CopyFits(format, bytes, OutputFormat().sampleRate)) return -1;
  auto data = std::make_shared<SoundData>();
  data->format = format;
  data->bytes.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
  data->digest = Digest(data->bytes);
  Voice voice;
  voice.data = data;
  std::lock_guard<std::mutex> lock(mutex_);
  data->heard = ResampleSound(data->bytes.data(), bytes, format, output_.sampleRate);
  return Store(std::move(voice));
}

AudioBufferId MixingAudio::Duplicate(AudioBufferId source) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* original = Find(source);
  if (!original) return -1;
  Voice copy;
  copy.data = original->data;
  return Store(std::move(copy));
}

void MixingAudio::Release(AudioBufferId buffer) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = Find(buffer)) {
    SetPlaying(buffer, false);
    const std::shared_ptr<SoundData> data = std::move(v->data);
    *v = Voice{};
    DropUnusedCopies(*data);
  }
}

void MixingAudio::ReleaseAllBuffers() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
  playing_.clear();
  streams_.clear();
}

// The voice's playing flag and its place in playing_, kept in voice order
// (the order the mix adds them in). Mixer lock held.
void MixingAudio::SetPlaying(AudioBufferId buffer, bool on) {
  voices_[buffer].playing = on;
  const auto id = static_cast<uint32_t>(buffer);
  const auto at = std::lower_bound(playing_.begin(), playing_.end(), id);
  const bool listed = at != playing_.end() && *at == id;
  if (on && !listed) playing_.insert(at, id);
  if (!on && listed) playing_.erase(at);
}

int MixingAudio::LiveBuffers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

bool MixingAudio::Lock(AudioBufferId buffer, uint32_t offset, uint32_t bytes, void** part1,
                       uint32_t* bytes1, void** part2, uint32_t* bytes2) {
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  const uint32_t size = static_cast<uint32_t>(v->data->bytes.size());
  if (offset >= size || bytes > size || bytes == 0) return false;
  uint8_t* base = v->data->bytes.data();
  const uint32_t first = std::min(bytes, size - offset);
  *part1 = base + offset;
  *bytes1 = first;
  if (part2) *part2 = first < bytes ? base : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  return true;
}

// The samples are converted once they are written; the same bytes written
// again through a duplicate are not converted twice. The conversion runs
// outside the mixer lock so that the output never waits for it.
bool MixingAudio::Unlock(AudioBufferId buffer, void*, uint32_t, void*, uint32_t) {
  CatchUp();
  std::shared_ptr<SoundData> data;
  int rate = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(buffer);
    if (!v) return false;
    data = v->data;
    rate = output_.sampleRate;
  }
  const uint64_t digest = Digest(data->bytes);
  if (digest == data->digest) return true;
  const uint32_t size = static_cast<uint32_t>(data->bytes.size());
  ResampledSound heard = ResampleSound(data->bytes.data(), size, data->format, rate);
  std::map<int, ResampledSound> retuned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [frequency, copy] : data->retuned) retuned[frequency];
  }
  for (auto& [frequency, copy] : retuned) copy = ConvertAt(data->bytes, data->format, frequency, rate);
  std::lock_guard<std::mutex> lock(mutex_);
  // A new output rate meanwhile has converted these bytes already.
  if (rate == output_.sampleRate) {
    data->heard = std::move(heard);
    for (auto& [frequency, copy] : retuned) data->retuned[frequency] = std::move(copy);
  }
  data->digest = digest;
  return true;
}

bool MixingAudio::Play(AudioBufferId buffer, bool loop) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  // A once-played buffer that stands at its end starts and ends at once.
  const bool atEnd = v->position >= HeardBy(*v).Frames();
  if (!loop && atEnd) {
    SetPlaying(buffer, false);
    return true;
  }
  if (loop && atEnd) {
    v->position = 0;
    v->wrapped = false;
  }
  SetPlaying(buffer, true);
  v->loop = loop;
  return true;
}

bool MixingAudio::Stop(AudioBufferId buffer) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!Find(buffer)) return false;
  SetPlaying(buffer, false);
  return true;
}

bool MixingAudio::Status(AudioBufferId buffer, uint32_t* status) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  *status = v->playing ? (uint32_t{kStatusPlaying} | (v->loop ? uint32_t{kStatusLooping} : 0u)) : 0u;
  return true;
}

bool MixingAudio::PlayCursor(AudioBufferId buffer, uint32_t* bytes) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  const uint32_t frame = HeardBy(*v).SourceOfFrame(v->position);
  *bytes = frame * static_cast<uint32_t>(v->data->format.BlockAlign());
  return true;
}

bool MixingAudio::SetPosition(AudioBufferId buffer, uint32_t bytes) {
  CatchUp();
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v || bytes > v->data->bytes.size()) return false;
  v->position = HeardBy(*v).FrameOfSource(bytes / static_cast<uint32_t>(v->data->format.BlockAlign()));
  v->wrapped = false;
  return true;
}

bool MixingAudio::SetVolume(AudioBufferId buffer, int hundredthsDb) {
  CatchUp();
  if (hundredthsDb < -10000 || hundredthsDb > 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->volume = hundredthsDb;
  SetGains(*v);
  return true;
}

bool MixingAudio::SetPan(AudioBufferId buffer, int hundredthsDb) {
  CatchUp();
  if (hundredthsDb < -10000 || hundredthsDb > 10000) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v) return false;
  v->pan = hundredthsDb;
  SetGains(*v);
  return true;
}

// The samples at another rate are converted outside the mixer lock, as when
// they are written, unless a voice of the same samples plays at it already.
bool MixingAudio::SetFrequency(AudioBufferId buffer, int samplesPerSecond) {
  CatchUp();
  if (samplesPerSecond < kMinBufferRate || samplesPerSecond > kMaxBufferRate) return false;
  std::shared_ptr<SoundData> data;
  int rate = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(buffer);
    if (!v) return false;
    if (samplesPerSecond == v->data->format.sampleRate || v->data->retuned.count(samplesPerSecond)) {
      Retune(*v, samplesPerSecond);
      return true;
    }
    data = v->data;
    rate = output_.sampleRate;
  }
  PcmFormat format = data->format;
  format.sampleRate = samplesPerSecond;
  if (!CopyFits(format, static_cast<uint32_t>(data->bytes.size()), rate)) return false;
  ResampledSound heard = ConvertAt(data->bytes, data->format, samplesPerSecond, rate);
  std::lock_guard<std::mutex> lock(mutex_);
  Voice* v = Find(buffer);
  if (!v || v->data != data) return false;
  // A new output rate meanwhile wants the conversion made again.
  if (rate != output_.sampleRate) heard = ConvertAt(data->bytes, data->format, samplesPerSecond, output_.sampleRate);
  data->retuned[samplesPerSecond] = std::move(heard);
  Retune(*v, samplesPerSecond);
  return true;
}

void MixingAudio::SetOutputFormat(const PcmFormat& format) {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool newRate = format.sampleRate != output_.sampleRate;
  output_ = format;
  if (!newRate) return;
  // Every sound is converted anew; each voice keeps its place in the source.
  std::vector<uint32_t> sourceFrames;
  for (Voice& v : voices_) sourceFrames.push_back(v.used ? HeardBy(v).SourceOfFrame(v.position) : 0);
  std::vector<SoundData*> done;
  for (Voice& v : voices_) {
    if (!v.used || std::find(done.begin(), done.end(), v.data.get()) != done.end()) continue;
    SoundData& d = *v.data;
    d.heard = ResampleSound(d.bytes.data(), static_cast<uint32_t>(d.bytes.size()), d.format, format.sampleRate);
    for (auto& [frequency, copy] : d.retuned) copy = ConvertAt(d.bytes, d.format, frequency, format.sampleRate);
    done.push_back(&d);
  }
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].used) voices_[i].position = HeardBy(voices_[i]).FrameOfSource(sourceFrames[i]);
  }
}

PcmFormat MixingAudio::OutputFormat() {
  std::lock_guard<std::mutex> lock(mutex_);
  return output_;
}

void MixingAudio::MixVoice(Voice& v, float* mix, size_t frames) {
  const ResampledSound& heard = HeardBy(v);
  const uint32_t end = heard.Frames();
  size_t done = 0;
  while (done < frames) {
    if (v.position >= end) {
      if (!v.loop || end == 0) break;
      v.position = 0;
      v.wrapped = true;
    }
    const Run run = RunAt(heard, v.position, v.loop, v.wrapped);
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(frames - done, run.frames));
    if (run.samples) AddRun(run.samples, heard.channels, n, v.leftGain, v.rightGain, mix + done * 2);
    done += n;
    v.position += n;
  }
  if (v.position >= end && !v.loop) {
    v.playing = false;
    v.position = end;
  }
}

void MixingAudio::Render(void* out, size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int outAlign = std::max(1, output_.BlockAlign());
  const size_t frames = bytes / static_cast<size_t>(outAlign);
  mix_.assign(frames * 2, 0.0f);
  // A silent voice still moves on, so that it ends when it would have been
  // heard; one that ends leaves the playing list.
  size_t kept = 0;
  for (const uint32_t id : playing_) {
    Voice& v = voices_[id];
    MixVoice(v, mix_.data(), frames);
    if (v.playing) playing_[kept++] = id;
  }
  playing_.resize(kept);
  MixStreams(mix_.data(), frames);
  uint8_t* dst = static_cast<uint8_t*>(out);
  const size_t written = frames * static_cast<size_t>(outAlign);
  std::memset(dst + written, output_.bitsPerSample == 8 ? 0x80 : 0, bytes - written);
  if (output_.channels == 2 && output_.bitsPerSample == 16) return WriteStereo16(mix_.data(), frames, dst);
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < output_.channels; ++c) {
      float s = output_.channels == 2 ? mix_[i * 2 + c] : (mix_[i * 2] + mix_[i * 2 + 1]) * 0.5f;
      const int value = static_cast<int>(std::lrint(std::clamp(s, -32768.0f, 32767.0f)));
      if (output_.bitsPerSample == 8) {
        dst[i * output_.channels + c] = static_cast<uint8_t>((value >> 8) + 128);
      } else {
        const size_t at = (i * output_.channels + c) * 2;
        dst[at] = static_cast<uint8_t>(value & 0xFF);
        dst[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
      }
    }
  }
}

}  // namespace platform
