// MPEG audio through libmpg123 in feed mode. Input goes in small pieces so
// that everything a piece can complete fits in the caller's output: nothing
// decoded is ever left behind inside the decoder when the source runs out.
#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "codec/converters.h"

namespace platform {
namespace {

// The most output one frame makes (1152 stereo 16-bit samples) and the
// shortest frame that can make it (MPEG-2 layer III at 8 kbit/s, 24 kHz).
constexpr size_t kMaxFrameOutput = 1152 * 2 * 2;
constexpr size_t kMinFrameBytes = 24;

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

class Mp3Converter : public Converter {
 public:
  Mp3Converter(mpg123_handle* handle, const WaveFormat& source) : handle_(handle), source_(source) {}
  ~Mp3Converter() override { mpg123_delete(handle_); }

  bool Convert(const uint8_t* src, size_t srcBytes, size_t* srcUsed, uint8_t* dst, size_t dstBytes,
               size_t* dstUsed) override {
    *srcUsed = 0;
    *dstUsed = 0;
    if (!Drain(dst, dstBytes, dstUsed)) return false;
    while (*srcUsed < srcBytes) {
      const size_t room = dstBytes - *dstUsed;
      // A piece of p bytes completes at most p / kMinFrameBytes + 1 frames.
      if (room < 2 * kMaxFrameOutput) break;
      const size_t piece = std::min(srcBytes - *srcUsed, (room / kMaxFrameOutput - 1) * kMinFrameBytes);
      if (piece == 0) break;
      if (mpg123_feed(handle_, src + *srcUsed, piece) != MPG123_OK) return false;
      *srcUsed += piece;
      if (!Drain(dst, dstBytes, dstUsed)) return false;
    }
    return true;
  }

  size_t EstimateOutput(size_t srcBytes) override {
    if (source_.avgBytesPerSec == 0) return 0;
    const double seconds = static_cast<double>(srcBytes) / source_.avgBytesPerSec;
    return static_cast<size_t>(seconds * source_.samplesPerSec) * 2u * source_.channels;
  }

 private:
  // Takes every decoded sample the fed input yields, as far as dst has room.
  bool Drain(uint8_t* dst, size_t dstBytes, size_t* dstUsed) {
    for (;;) {
      size_t done = 0;
      const int result = mpg123_read(handle_, dst + *dstUsed, dstBytes - *dstUsed, &done);
      *dstUsed += done;
      if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0 && *dstUsed < dstBytes)) continue;
      if (result == MPG123_OK || result == MPG123_NEED_MORE || result == MPG123_DONE) return true;
      // A damaged frame: the decoder resynchronises on the next feed.
      if (result == MPG123_ERR) return mpg123_errcode(handle_) != MPG123_OUT_OF_MEM;
      return true;
    }
  }

  mpg123_handle* handle_;
  WaveFormat source_;
};

}  // namespace

bool SuggestMp3(const CompressedFormat& s, WaveFormat* pcm) {
  if (s.formatTag != kWaveMpegLayer3 || s.channels < 1 || s.channels > 2) return false;
  static constexpr uint32_t kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
  if (std::find(std::begin(kRates), std::end(kRates), s.samplesPerSec) == std::end(kRates)) return false;
  *pcm = Pcm16Like(s);
  return true;
}

Converter* OpenMp3(const CompressedFormat& s) {
  WaveFormat pcm;
  if (!SuggestMp3(s, &pcm)) return nullptr;
  InitOnce();
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return nullptr;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Every frame is delivered whole: the caller counted frames, not the
  // encoder's trimmed length.
  mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
  mpg123_format_none(handle);
  mpg123_format(handle, static_cast<long>(s.samplesPerSec), s.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(handle) != MPG123_OK) {
    mpg123_delete(handle);
    return nullptr;
  }
  return new Mp3Converter(handle, s);
}

}  // namespace platform
