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

// Converts frames of in at the ratio outFrames / inFrames into exactly
// outFrames frames (any the filter leaves short stay silent).
std::vector<float> Convert(const std::vector<float>& in, int channels, double inRate, double outRate,
                           size_t outFrames) {
  std::vector<float> out(outFrames * channels, 0.0f);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  size_t used = 0, made = 0;
  soxr_oneshot(inRate, outRate, static_cast<unsigned>(channels), in.data(), in.size() / channels, &used,
               out.data(), outFrames, &made, &io, &quality, &runtime);
  return out;
}

// The sound as heard while it loops: converted with as much of its other end
// around it as the filter reaches, so the loop point joins without a step.
// The wrap is a multiple of the frames that map to whole output frames.
std::vector<float> ConvertLooped(const std::vector<float>& in, int channels, uint64_t frames, uint64_t outFrames,
                                 double inRate, double outRate) {
  const uint64_t grain = frames / std::gcd(frames, outFrames);
  const uint64_t wrap = std::min(frames, (kWrapFrames + grain - 1) / grain * grain);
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

// Keeps of looped only the frames at either end where it differs from body.
void KeepLoopEnds(const std::vector<float>& looped, ResampledSound* s) {
  const size_t width = static_cast<size_t>(s->channels);
  const size_t frames = s->Frames();
  auto differs = [&](size_t frame) {
    for (size_t c = 0; c < width; ++c) {
      if (std::fabs(looped[frame * width + c] - s->body[frame * width + c]) > kSameLevel) return true;
    }
    return false;
  };
  size_t head = frames / 2;
  while (head > 0 && !differs(head - 1)) --head;
  size_t tail = frames / 2;
  while (tail < frames && !differs(tail)) ++tail;
  s->loopHead.assign(looped.begin(), looped.begin() + head * width);
  s->loopTail.assign(looped.begin() + tail * width, looped.end());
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
  std::vector<float> source = Widen(data, s.sourceFrames, format);
  if (format.sampleRate == outputRate || s.sourceFrames == 0) {
    s.body = std::move(source);
    return s;
  }
  // A whole number of output frames: the exact length when the rates allow.
  const uint64_t frames = s.sourceFrames;
  const uint64_t outFrames = std::max<uint64_t>(
      1, (frames * static_cast<uint64_t>(outputRate) + static_cast<uint64_t>(format.sampleRate) / 2) /
             static_cast<uint64_t>(format.sampleRate));
  const bool exact = frames * static_cast<uint64_t>(outputRate) % static_cast<uint64_t>(format.sampleRate) == 0;
  const double inRate = exact ? format.sampleRate : static_cast<double>(frames);
  const double outRate = exact ? outputRate : static_cast<double>(outFrames);
  if (std::all_of(source.begin(), source.end(), [](float v) { return v == 0.0f; })) {
    s.body.assign(outFrames * s.channels, 0.0f);
    return s;
  }
  s.body = Convert(source, s.channels, inRate, outRate, outFrames);
  KeepLoopEnds(ConvertLooped(source, s.channels, frames, outFrames, inRate, outRate), &s);
  return s;
}

}  // namespace platform
