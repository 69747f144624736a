#include "mixer/resampled_sound.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>

namespace platform {
namespace {

// Source frames on each side of the sound that the looped conversion wraps
// around: more than the filter of the very high quality recipe reaches (about
// 120 source frames when it raises the rate, 480 when it lowers it fourfold).
constexpr uint64_t kWrapFrames = 8192;
// For a sound far below the output rate the wrap takes no more than this many
// output frames, and never fewer source frames than kLeastWrapFrames: the join
// of a 100 Hz sound would otherwise be converted to 3.6 million frames.
constexpr uint64_t kWrapOutputFrames = 65536;
constexpr uint64_t kLeastWrapFrames = 1024;
// A looped frame differs from the once-played one when it is this far off
// (in 16-bit units): far below what the output can carry.
constexpr float kSameLevel = 1.0f / 64.0f;
// Source frames handed to the converter at a time, and output frames taken
// from it at a time while they are being dropped.
constexpr size_t kSliceFrames = 16384;
constexpr size_t kDropFrames = 16384;

// Stretches of the sound handed to the converter one after the other, as one
// stream, without joining them in memory first.
class Pieces {
 public:
  explicit Pieces(int channels) : width_(static_cast<size_t>(channels)) {}
  Pieces& Add(const float* samples, size_t frames) {
    spans_.push_back({samples, frames});
    return *this;
  }
  size_t Frames() const {
    size_t n = 0;
    for (const Span& span : spans_) n += span.frames;
    return n;
  }
  // Copies up to n frames from frame `at` of the stream on into out; returns
  // how many there were.
  size_t Copy(size_t at, size_t n, float* out) const {
    size_t copied = 0;
    for (const Span& span : spans_) {
      if (at >= span.frames) {
        at -= span.frames;
        continue;
      }
      const size_t take = std::min(n - copied, span.frames - at);
      std::copy_n(span.samples + at * width_, take * width_, out + copied * width_);
      copied += take;
      at = 0;
      if (copied == n) break;
    }
    return copied;
  }

 private:
  struct Span {
    const float* samples;
    size_t frames;
  };
  size_t width_;
  std::vector<Span> spans_;
};


// A whole number of output frames: the exact length when the rates allow.
uint64_t OutputFrames(uint64_t frames, int rate, int outputRate) {
  if (rate == outputRate) return frames;
  const uint64_t in = static_cast<uint64_t>(rate);
  return std::max<uint64_t>(1, (frames * static_cast<uint64_t>(outputRate) + in / 2) / in);
}

// Whether every sample is the silent level (0, or 128 for 8-bit samples).
bool IsSilence(const uint8_t* data, uint32_t frames, const PcmFormat& f) {
  const uint8_t silent = f.bitsPerSample == 8 ? 0x80 : 0;
  const size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(f.BlockAlign());
  return std::all_of(data, data + bytes, [silent](uint8_t b) { return b == silent; });
}

// Output frames of a conversion that are kept: `frames` from `from` on.
struct Window {
  size_t from;
  size_t frames;
};

// Converts the stream at the ratio outRate / inRate and returns the output
// frames of each window (in order, apart), one window after the other; any
// the filter leaves short stay silent. The input goes in a slice at a time
// and the output between the windows is dropped as it comes, which gives the
// same samples as all at once while only the kept frames take memory.
std::vector<float> Convert(const Pieces& in, int channels, double inRate, double outRate,
                           std::initializer_list<Window> windows) {
  const size_t width = static_cast<size_t>(channels);
  size_t total = 0;
  for (const Window& w : windows) total += w.frames;
  std::vector<float> out(total * width, 0.0f);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_t soxr = soxr_create(inRate, outRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
  if (error) return out;
  std::vector<float> slice(kSliceFrames * width);
  std::vector<float> dropped(kDropFrames * width);
  size_t staged = 0, stagedUsed = 0, fed = 0, made = 0, kept = 0;
  const Window* window = windows.begin();
  while (window != windows.end()) {
    if (stagedUsed == staged) {
      staged = in.Copy(fed, kSliceFrames, slice.data());
      stagedUsed = 0;
    }
    // Once all is fed, an empty slice asks for what the filter still holds.
    const size_t pending = staged - stagedUsed;
    const bool dropping = made < window->from;
    float* to = dropping ? dropped.data() : out.data() + (kept + made - window->from) * width;
    const size_t room = dropping ? std::min(kDropFrames, window->from - made) : window->from + window->frames - made;
    size_t used = 0, got = 0;
    error = soxr_process(soxr, pending ? slice.data() + stagedUsed * width : nullptr, pending, &used, to, room, &got);
    stagedUsed += used;
    fed += used;
    made += got;
    if (made == window->from + window->frames) kept += (window++)->frames;
    if (error || (pending == 0 && got == 0)) break;
  }
  soxr_delete(soxr);
  return out;
}

// Source frames of the sound's other end that the loop point is converted
// with: more than the filter reaches.
uint64_t WrapReach(uint64_t frames, uint64_t outFrames) {
  return std::clamp(kWrapOutputFrames * frames / outFrames, kLeastWrapFrames, kWrapFrames);
}
// The same, rounded up to a multiple of the frames that map to whole output
// frames.
uint64_t WrapFrames(uint64_t frames, uint64_t outFrames) {
  const uint64_t grain = frames / std::gcd(frames, outFrames);
  return std::min(frames, (WrapReach(frames, outFrames) + grain - 1) / grain * grain);
}

// Keeps of the looped sound only the frames at either end where it differs
// from body: head[i] is its frame i for i < headReach, tail[i] its frame
// Frames() - tailReach + i for i < tailReach.
void KeepLoopEnds(const float* head, size_t headReach, const float* tail, size_t tailReach, ResampledSound* s) {
  const size_t width = static_cast<size_t>(s->channels);
  const size_t tailStart = s->Frames() - tailReach;
  auto differs = [&](const float* looped, size_t frame) {
    for (size_t c = 0; c < width; ++c) {
      if (std::fabs(looped[c] - s->body[frame * width + c]) > kSameLevel) return true;
    }
    return false;
  };
  size_t headEnd = headReach;
  while (headEnd > 0 && !differs(head + (headEnd - 1) * width, headEnd - 1)) --headEnd;
  size_t tailFrom = 0;
  while (tailFrom < tailReach && !differs(tail + tailFrom * width, tailStart + tailFrom)) ++tailFrom;
  s->loopHead.assign(head, head + headEnd * width);
  s->loopTail.assign(tail + tailFrom * width, tail + tailReach * width);
}

// The looped sound differs from the once-played one only within the filter's
// reach of the loop point, so where the sound is long enough only the join is
// converted: two wraps from its end followed by two from its start. Of that,
// the middle wrap on either side of the join is as far from the window's
// edges as the filter reaches, and so exactly as heard in the loop. Where it
// is not, the whole sound is converted with a wrap of its other end around
// it, and of that only the frames within a wrap's reach of the join are kept
// (beyond, a sound whose length converts to no whole number of frames at its
// own rate drifts from the once-played one by a fifth of a 16-bit step at
// most, not worth a second copy of the sound).
void FindLoopEnds(const std::vector<float>& in, uint64_t frames, uint64_t outFrames, double inRate, double outRate,
                  ResampledSound* s) {
  const uint64_t wrap = WrapFrames(frames, outFrames);
  const size_t width = static_cast<size_t>(s->channels);
  const uint64_t skip = wrap * outFrames / frames;
  if (4 * wrap > frames) {
    Pieces around(s->channels);
    around.Add(in.data() + (frames - wrap) * width, wrap).Add(in.data(), frames).Add(in.data(), wrap);
    const uint64_t reach = WrapReach(frames, outFrames) * outFrames / frames + 1;
    const size_t head = static_cast<size_t>(std::min(outFrames / 2, reach));
    const size_t tail = static_cast<size_t>(std::min(outFrames - outFrames / 2, reach));
    const std::vector<float> looped =
        Convert(around, s->channels, inRate, outRate,
                {{static_cast<size_t>(skip), head}, {static_cast<size_t>(skip + outFrames - tail), tail}});
    KeepLoopEnds(looped.data(), head, looped.data() + head * width, tail, s);
    return;
  }
  Pieces join(s->channels);
  join.Add(in.data() + (frames - 2 * wrap) * width, 2 * wrap).Add(in.data(), 2 * wrap);
  const size_t reach = static_cast<size_t>(skip);
  const std::vector<float> looped = Convert(join, s->channels, inRate, outRate, {{0, 4 * reach}});
  KeepLoopEnds(looped.data() + 2 * reach * width, reach, looped.data() + reach * width, reach, s);
}

}  // namespace

std::vector<float> Widen(const uint8_t* data, uint32_t frames, const PcmFormat& f) {
  std::vector<float> out(static_cast<size_t>(frames) * f.channels);
  for (size_t i = 0; i < out.size(); ++i) {
    if (f.bitsPerSample == 8) {
      out[i] = (static_cast<int>(data[i]) - 128) * 256.0f;
    } else {
      out[i] = static_cast<float>(static_cast<int16_t>(data[i * 2] | (data[i * 2 + 1] << 8)));
    }
  }
  return out;
}

uint32_t ResampledSound::FrameOfSource(uint32_t sourceFrame) const {
  if (sourceFrames == 0) return 0;
  const uint64_t scaled = static_cast<uint64_t>(sourceFrame) * Frames();
  return static_cast<uint32_t>((scaled + sourceFrames - 1) / sourceFrames);
}

uint32_t ResampledSound::SourceOfFrame(uint32_t frame) const {
  if (Frames() == 0) return 0;
  const uint64_t scaled = static_cast<uint64_t>(std::min(frame, Frames())) * sourceFrames;
  return static_cast<uint32_t>(scaled / Frames());
}

uint64_t ResampledBytes(const PcmFormat& format, uint32_t bytes, int outputRate) {
  const uint64_t frames = bytes / static_cast<uint32_t>(format.BlockAlign());
  if (frames == 0) return 0;
  return OutputFrames(frames, format.sampleRate, outputRate) * static_cast<uint64_t>(format.channels) * sizeof(float);
}

ResampledSound ResampleSound(const uint8_t* data, uint32_t bytes, const PcmFormat& format, int outputRate) {
  ResampledSound s;
  s.channels = format.channels;
  s.sourceFrames = bytes / static_cast<uint32_t>(format.BlockAlign());
  const uint64_t frames = s.sourceFrames;
  if (frames == 0) return s;
  const uint64_t outFrames = OutputFrames(frames, format.sampleRate, outputRate);
  if (IsSilence(data, s.sourceFrames, format)) {
    s.silentFrames = static_cast<uint32_t>(outFrames);
    return s;
  }
  std::vector<float> source = Widen(data, s.sourceFrames, format);
  if (format.sampleRate == outputRate) {
    s.body = std::move(source);
    return s;
  }
  const bool exact = frames * static_cast<uint64_t>(outputRate) % static_cast<uint64_t>(format.sampleRate) == 0;
  const double inRate = exact ? format.sampleRate : static_cast<double>(frames);
  const double outRate = exact ? outputRate : static_cast<double>(outFrames);
  s.body = Convert(Pieces(s.channels).Add(source.data(), frames), s.channels, inRate, outRate,
                   {{0, static_cast<size_t>(outFrames)}});
  FindLoopEnds(source, frames, outFrames, inRate, outRate, &s);
  return s;
}

}  // namespace platform
