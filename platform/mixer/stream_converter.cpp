/*
 * Turns a stream's PCM into float samples at the output rate: Add widens each piece and, when a
 * converter exists, runs it through Drain, and Finish drains with no input so the filter gives up
 * what it still holds. One converter serves the whole stream, so pieces join without gaps; Finish
 * belongs after the last Add.
 */
#include "mixer/stream_converter.h"

#include <soxr.h>

#include "mixer/resampled_sound.h"

namespace platform {
namespace {

// Output frames taken from the filter at a time beyond what the input makes.
constexpr size_t kSpareFrames = 1024;

}  // namespace

StreamConverter::StreamConverter(const PcmFormat& format, int outputRate)
    : format_(format), ratio_(static_cast<double>(outputRate) / format.sampleRate) {
  if (outputRate == format.sampleRate) return;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_ = soxr_create(format.sampleRate, outputRate, static_cast<unsigned>(format.channels), &error, &io, &quality,
                      &runtime);
  // With no converter, Add only widens, so the stream goes out at its own rate.
  if (error) soxr_ = nullptr;
}

StreamConverter::~StreamConverter() {
  if (soxr_) soxr_delete(soxr_);
}

void StreamConverter::Add(const uint8_t* pcm, size_t frames, std::vector<float>* out) {
  const std::vector<float> wide = Widen(pcm, static_cast<uint32_t>(frames), format_);
  if (soxr_) return Drain(wide.data(), frames, out);
  out->insert(out->end(), wide.begin(), wide.end());
}

void StreamConverter::Finish(std::vector<float>* out) {
  if (soxr_) Drain(nullptr, 0, out);
}

// Feeds frames (none: the end) and takes every output frame they make.
void StreamConverter::Drain(const float* in, size_t frames, std::vector<float>* out) {
  const size_t width = static_cast<size_t>(format_.channels);
  // Room is the frames the input should make plus spare: 4096 frames at 22050 to 44100 Hz give
  // 8192 + 1024; with no input it is the spare alone.
  const size_t room = static_cast<size_t>(frames * ratio_) + kSpareFrames;
  for (;;) {
    const size_t start = out->size();
    out->resize(start + room * width);
    size_t used = 0, made = 0;
    soxr_process(soxr_, in, frames, &used, out->data() + start, room, &made);
    // The vector is grown by the whole room, then cut back to the frames the filter made.
    out->resize(start + made * width);
    in = in ? in + used * width : nullptr;
    frames -= used;
    // Repeats until the input is all taken and a call makes nothing, which on Finish means the
    // filter is empty.
    if (made == 0 && frames == 0) return;
  }
}

}  // namespace platform
