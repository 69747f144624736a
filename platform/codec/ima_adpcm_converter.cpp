// IMA ADPCM in WAVE: blocks of a per-channel header (seed sample, step index)
// followed by 4-byte groups of eight 4-bit codes per channel, low nibble first.
#include <algorithm>
#include <cstdint>

#include "codec/block_adpcm.h"

namespace platform {
namespace {

// Decodes IMA ADPCM WAVE blocks for the shared block converter: ImaAdpcm supplies the layout,
// frame count and per-block decoding that BlockAdpcmConverter calls, and SuggestImaAdpcm and
// OpenImaAdpcm pass through the template helpers. ParseLayout must succeed before a converter
// exists, so FramesIn and DecodeBlock can rely on one or two channels and a block at least two
// headers long. Each channel decodes on its own, carrying its predicted sample and step index from
// code to code.
constexpr int kIndexStep[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kStepSize[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

struct ImaAdpcm {
  using Layout = BlockLayout;

  static size_t HeaderBytes(int channels) { return 4u * static_cast<size_t>(channels); }

  static size_t FramesIn(const Layout& l, size_t bytes) {
    if (bytes < HeaderBytes(l.channels)) return 0;
    // A group is four bytes per channel, the same as the header, and adds eight frames: stereo
    // with blockAlign 36 gives (36-8)/8 = 3 groups and 1 + 24 = 25 frames, capped by
    // samplesPerBlock.
    const size_t groups = (bytes - HeaderBytes(l.channels)) / HeaderBytes(l.channels);
    return std::min(l.samplesPerBlock, 1 + groups * 8);
  }

  static bool ParseLayout(const CompressedFormat& s, Layout* l) {
    if (s.formatTag != kWaveImaAdpcm || s.channels < 1 || s.channels > 2 || s.samplesPerSec == 0) return false;
    if (s.bitsPerSample != 4) return false;
    l->channels = s.channels;
    l->blockAlign = s.blockAlign;
    if (l->blockAlign < 2 * HeaderBytes(l->channels)) return false;
    // SIZE_MAX lifts FramesIn's cap so that it reports what the block's bytes carry. A count
    // declared in the extra bytes may lower that figure but not exceed it.
    l->samplesPerBlock = SIZE_MAX;
    const size_t carried = FramesIn(*l, l->blockAlign);
    l->samplesPerBlock = carried;
    if (s.extra.size() >= 2) {
      const size_t declared = ReadU16(&s.extra[0]);
      if (declared < 1 || declared > carried) return false;
      l->samplesPerBlock = declared;
    }
    return true;
  }

  static bool DecodeBlock(const Layout& l, const uint8_t* in, size_t frames, uint8_t* out) {
    const int ch = l.channels;
    for (int c = 0; c < ch; ++c) {
      int predicted = ReadS16(in + 4 * c);
      // The stored index is clamped so that a damaged header cannot read past the 89-entry step
      // table.
      int index = std::clamp<int>(in[4 * c + 2], 0, 88);
      WriteS16(out + 2 * c, predicted);
      // Codes of this channel: groups of 4 bytes, one group per channel in turn.
      for (size_t n = 0; n + 1 < frames; ++n) {
        const size_t group = n / 8, within = n % 8;
        // For stereo, frame n of channel 1 lies at byte 8 + (group*2 + 1)*4 + within/2, and each
        // byte holds two consecutive frames.
        const uint8_t byte = in[HeaderBytes(ch) + (group * static_cast<size_t>(ch) + static_cast<size_t>(c)) * 4 + within / 2];
        const int nibble = (within & 1) ? (byte >> 4) : (byte & 0x0F);
        const int step = kStepSize[index];
        int diff = step >> 3;
        if (nibble & 4) diff += step;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 1) diff += step >> 2;
        predicted = std::clamp(predicted + ((nibble & 8) ? -diff : diff), -32768, 32767);
        index = std::clamp(index + kIndexStep[nibble], 0, 88);
        // Output is interleaved, and frame n+1 of channel c follows the seed already written as
        // frame 0.
        WriteS16(out + ((n + 1) * static_cast<size_t>(ch) + static_cast<size_t>(c)) * 2, predicted);
      }
    }
    return true;
  }
};

}  // namespace

bool SuggestImaAdpcm(const CompressedFormat& s, WaveFormat* pcm) { return SuggestBlockAdpcm<ImaAdpcm>(s, pcm); }

Converter* OpenImaAdpcm(const CompressedFormat& s) { return OpenBlockAdpcm<ImaAdpcm>(s); }

}  // namespace platform
