// A-law and mu-law: one byte per sample, expanded to 16-bit linear.
#include "codec/converters.h"

namespace platform {
namespace {

// Expands A-law or mu-law bytes to 16-bit little-endian samples. Each converter fills a 256-entry
// table once at construction, from one of the two expansion functions, and Convert then maps every
// source byte through that table. SuggestG711 accepts only 8-bit sources with one or two channels
// and a nonzero rate, and OpenG711 builds a converter only for a source it accepts.
int16_t ALawToLinear(uint8_t a) {
  a ^= 0x55;
  int t = (a & 0x0F) << 4;
  const int segment = (a & 0x70) >> 4;
  // For example 0xD5 flips to 0x80: segment 0, so t becomes 8, and the set top bit keeps it
  // positive.
  if (segment == 0) {
    t += 8;
  } else {
    t += 0x108;
    t <<= segment - 1;
  }
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

int16_t MuLawToLinear(uint8_t u) {
  u = static_cast<uint8_t>(~u);
  int t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) ? (0x84 - t) : (t - 0x84));
}

class G711Converter : public Converter {
 public:
  G711Converter(bool alaw, int channels) : channels_(static_cast<size_t>(channels)) {
    for (int i = 0; i < 256; ++i) table_[i] = alaw ? ALawToLinear(static_cast<uint8_t>(i)) : MuLawToLinear(static_cast<uint8_t>(i));
  }
  bool Convert(const uint8_t* src, size_t srcBytes, size_t* srcUsed, uint8_t* dst, size_t dstBytes,
               size_t* dstUsed) override {
    size_t n = srcBytes < dstBytes / 2 ? srcBytes : dstBytes / 2;
    // Output room is two bytes per input byte, and n is trimmed to whole frames, so 5 stereo bytes
    // become 4; fewer bytes than one frame pass through untrimmed.
    if (n >= channels_) n -= n % channels_;  // whole frames only
    for (size_t i = 0; i < n; ++i) WriteS16(dst + i * 2, table_[src[i]]);
    *srcUsed = n;
    *dstUsed = n * 2;
    return true;
  }
  size_t EstimateOutput(size_t srcBytes) override { return srcBytes * 2; }

 private:
  size_t channels_;
  int16_t table_[256];
};

}  // namespace

bool SuggestG711(const CompressedFormat& s, WaveFormat* pcm) {
  if (s.formatTag != kWaveALaw && s.formatTag != kWaveMuLaw) return false;
  if (s.channels < 1 || s.channels > 2 || s.samplesPerSec == 0 || s.bitsPerSample != 8) return false;
  *pcm = Pcm16Like(s);
  return true;
}

Converter* OpenG711(const CompressedFormat& s) {
  WaveFormat pcm;
  if (!SuggestG711(s, &pcm)) return nullptr;
  return new G711Converter(s.formatTag == kWaveALaw, s.channels);
}

}  // namespace platform
