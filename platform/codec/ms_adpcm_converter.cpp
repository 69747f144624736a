// Microsoft ADPCM: blocks of a per-channel header (predictor index, delta, two
// seed samples) followed by 4-bit codes, high nibble first.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "codec/block_adpcm.h"

namespace platform {
namespace {

// Decodes Microsoft ADPCM WAVE blocks for the shared block converter, with MsAdpcm supplying the
// layout, frame count and per-block decoding. ParseLayout reads samplesPerBlock and the
// coefficient pairs from the format's extra bytes. It rejects blocks whose codes cannot carry the
// declared frames, so DecodeBlock may trust its frame count. Each block restarts from its header
// of two seed samples per channel; codes then alternate between channels, and Expand updates that
// channel's delta and last two samples.
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};

struct MsAdpcm {
  struct Layout : BlockLayout {
    std::vector<int> coef1, coef2;  // samplesPerBlock counts the two seeds
  };

  static size_t HeaderBytes(int channels) { return 7u * static_cast<size_t>(channels); }

  // Frames a block of `bytes` bytes holds (a short last block holds fewer).
  static size_t FramesIn(const Layout& l, size_t bytes) {
    if (bytes < HeaderBytes(l.channels)) return 0;
    // Each byte holds two codes shared among the channels: stereo with 70 bytes leaves 56, giving
    // 112 codes, 56 frames of codes and 58 frames with the two seeds.
    const size_t codes = (bytes - HeaderBytes(l.channels)) * 2 / static_cast<size_t>(l.channels);
    return std::min(l.samplesPerBlock, 2 + codes);
  }

  static bool ParseLayout(const CompressedFormat& s, Layout* l) {
    if (s.formatTag != kWaveMsAdpcm || s.channels < 1 || s.channels > 2 || s.samplesPerSec == 0) return false;
    if (s.extra.size() < 4) return false;
    l->channels = s.channels;
    l->blockAlign = s.blockAlign;
    l->samplesPerBlock = ReadU16(&s.extra[0]);
    const size_t count = ReadU16(&s.extra[2]);
    // After the first four bytes, the extra bytes must hold count pairs of 16-bit coefficients.
    if (count == 0 || s.extra.size() < 4 + count * 4) return false;
    for (size_t i = 0; i < count; ++i) {
      l->coef1.push_back(ReadS16(&s.extra[4 + i * 4]));
      l->coef2.push_back(ReadS16(&s.extra[6 + i * 4]));
    }
    if (l->blockAlign <= HeaderBytes(l->channels) || l->samplesPerBlock < 2) return false;
    // A block cannot promise more samples than its codes carry.
    return l->samplesPerBlock <= FramesIn(*l, l->blockAlign);
  }

  struct Channel {
    int coef1, coef2, delta, sample1, sample2;
  };

  static bool DecodeBlock(const Layout& l, const uint8_t* in, size_t frames, uint8_t* out) {
    const int ch = l.channels;
    Channel c[2]{};
    for (int i = 0; i < ch; ++i) {
      const size_t predictor = in[i];
      // A predictor index outside the parsed table fails the block, and with it the whole Convert
      // call.
      if (predictor >= l.coef1.size()) return false;
      c[i].coef1 = l.coef1[predictor];
      c[i].coef2 = l.coef2[predictor];
      c[i].delta = ReadS16(in + ch + 2 * i);
      c[i].sample1 = ReadS16(in + 3 * ch + 2 * i);
      c[i].sample2 = ReadS16(in + 5 * ch + 2 * i);
    }
    // The older seed, sample2, is the first frame out and sample1 the second; codes fill frames
    // from the third on.
    for (int i = 0; i < ch; ++i) WriteS16(out + 2 * i, c[i].sample2);
    if (frames > 1) {
      for (int i = 0; i < ch; ++i) WriteS16(out + 2 * (ch + i), c[i].sample1);
    }
    const uint8_t* codes = in + HeaderBytes(ch);
    const size_t total = (frames > 2 ? frames - 2 : 0) * static_cast<size_t>(ch);
    uint8_t* o = out + 4 * ch;
    for (size_t n = 0; n < total; ++n) {
      // Codes run high nibble first and interleave channels, so in stereo code n belongs to
      // channel n % 2.
      const int nibble = (n & 1) ? (codes[n / 2] & 0x0F) : (codes[n / 2] >> 4);
      Channel& s = c[n % static_cast<size_t>(ch)];
      WriteS16(o + 2 * n, Expand(s, nibble));
    }
    return true;
  }

  static int Expand(Channel& s, int nibble) {
    const int step = s.delta;
    // A hostile block could grow the step past int; real streams stay far below.
    const int64_t next = std::min<int64_t>((int64_t{kAdaptation[nibble]} * step) >> 8, INT32_MAX / 768);
    s.delta = next < 16 ? 16 : static_cast<int>(next);
    const int64_t predicted = (int64_t{s.sample1} * s.coef1 + int64_t{s.sample2} * s.coef2) >> 8;
    // The nibble is a signed 4-bit code, so 0x9 gives -7 and 0x7 gives 7.
    const int code = (nibble & 0x08) ? nibble - 16 : nibble;
    // The sample is scaled by the step from before this code's adaptation, not by the new delta.
    const int sample = static_cast<int>(std::clamp<int64_t>(int64_t{code} * step + predicted, -32768, 32767));
    s.sample2 = s.sample1;
    s.sample1 = sample;
    return sample;
  }
};

}  // namespace

bool SuggestMsAdpcm(const CompressedFormat& s, WaveFormat* pcm) { return SuggestBlockAdpcm<MsAdpcm>(s, pcm); }

Converter* OpenMsAdpcm(const CompressedFormat& s) { return OpenBlockAdpcm<MsAdpcm>(s); }

}  // namespace platform
