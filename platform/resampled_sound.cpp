#include "platform/resampled_sound.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {
namespace {

// Source frames on each side of the sound that the looped conversion wraps
// around: more than the filter of the very high quality recipe reaches.
constexpr uint64_t kWrapFrames = 8192;
// A looped frame differs from the once-played one when it is this far off
// (in 16-bit units): far below what the output can carry.
constexpr float kSameLevel = 1.0f / 64.0f;
// Source frames handed to the converter at a time.
constexpr size_t kSliceFrames = 16384;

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

// Converts frames of in at the ratio outFrames / inFrames into exactly
// outFrames frames (any the filter leaves short stay silent). The input goes
// in a slice at a time, which gives the same samples as all at once while
// the converter's own buffers stay small.
std::vector<float> Convert(const std::vector<float>& in, int channels, double inRate, double outRate,
                           size_t outFrames) {
  std::vector<float> out(outFrames * channels, 0.0f);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_t soxr = soxr_create(inRate, outRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
  if (error) return out;
  const size_t width = static_cast<size_t>(channels);
  const size_t inFrames = in.size() / width;
  size_t fed = 0, made = 0;
  while (made < outFrames) {
    // Once all is fed, an empty slice asks for what the filter still holds.
    const size_t slice = std::min(kSliceFrames, inFrames - fed);
    size_t used = 0, got = 0;
    error = soxr_process(soxr, slice ? in.data() + fed * width : nullptr, slice, &used, out.data() + made * width,
                         outFrames - made, &got);
    fed += used;
    made += got;
    if (error || (slice == 0 && got == 0)) break;
  }
  soxr_delete(soxr);
  return out;
}

// Source frames of the sound's other end that the loop point is converted
// with: at least as many as the filter reaches, and a multiple of the frames
// that map to whole output frames.
uint64_t WrapFrames(uint64_t frames, uint64_t outFrames) {
  const uint64_t grain = frames / std::gcd(frames, outFrames);
  return std::min(frames, (kWrapFrames + grain - 1) / grain * grain);
}

// The whole sound as heard while it loops: converted with a wrap of its other
// end around it, so the loop point joins without a step.
std::vector<float> ConvertLooped(const std::vector<float>& in, int channels, uint64_t frames, uint64_t outFrames,
                                 double inRate, double outRate) {
  const uint64_t wrap = WrapFrames(frames, outFrames);
  const size_t width = static_cast<size_t>(channels);
  std::vector<float> around;
  around.reserve((frames + 2 * wrap) * width);
  around.insert(around.end(), in.end() - wrap * width, in.end());
  around.insert(around.end(), in.begin(), in.end());
  around.insert(around.end(), in.begin(), in.begin() + wrap * width);
  const uint64_t skip = wrap * outFrames / frames;
  std::vector<float> all = Convert(around, channels, inRate, outRate, outFrames + 2 * skip);
  return std::vector<float>(all.begin() + skip * width, all.begin() + (skip + outFrames) * width);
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
// edges as the filter reaches, and so exactly as heard in the loop.
void FindLoopEnds(const std::vector<float>& in, uint64_t frames, uint64_t outFrames, double inRate, double outRate,
                  ResampledSound* s) {
  const uint64_t wrap = WrapFrames(frames, outFrames);
  const size_t width = static_cast<size_t>(s->channels);
  if (4 * wrap > frames) {
    const std::vector<float> looped = ConvertLooped(in, s->channels, frames, outFrames, inRate, outRate);
    const size_t half = static_cast<size_t>(outFrames / 2);
    KeepLoopEnds(looped.data(), half, looped.data() + half * width, outFrames - half, s);
    return;
  }
  std::vector<float> join(in.end() - 2 * wrap * width, in.end());
  join.insert(join.end(), in.begin(), in.begin() + 2 * wrap * width);
  const uint64_t skip = wrap * outFrames / frames;
  const std::vector<float> looped = Convert(join, s->channels, inRate, outRate, 4 * skip);
  const size_t reach = static_cast<size_t>(skip);
  KeepLoopEnds(looped.data() + 2 * reach * width, reach, looped.data() + reach * width, reach, s);
}

}  // namespace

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
  s.body = Convert(source, s.channels, inRate, outRate, outFrames);
  FindLoopEnds(source, frames, outFrames, inRate, outRate, &s);
  return s;
}

}  // namespace platform
