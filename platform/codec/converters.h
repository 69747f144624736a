// The converters behind StandardCodec, one family per source format tag.
#pragma once

#include "platform/codec.h"

namespace platform {

// The 16-bit PCM format with the source's channels and rate.
inline WaveFormat Pcm16Like(const WaveFormat& source) {
  WaveFormat pcm;
  pcm.formatTag = kWavePcm;
  pcm.channels = source.channels;
  pcm.samplesPerSec = source.samplesPerSec;
  pcm.blockAlign = static_cast<uint16_t>(2 * source.channels);
  pcm.avgBytesPerSec = pcm.blockAlign * source.samplesPerSec;
  pcm.bitsPerSample = 16;
  return pcm;
}

// Each Suggest* checks that the source format is one its converter can decode
// safely; each Open* returns nullptr for a source that Suggest* refuses.
bool SuggestG711(const CompressedFormat& source, WaveFormat* pcm);
Converter* OpenG711(const CompressedFormat& source);
bool SuggestMsAdpcm(const CompressedFormat& source, WaveFormat* pcm);
Converter* OpenMsAdpcm(const CompressedFormat& source);
bool SuggestImaAdpcm(const CompressedFormat& source, WaveFormat* pcm);
Converter* OpenImaAdpcm(const CompressedFormat& source);
bool SuggestMp3(const CompressedFormat& source, WaveFormat* pcm);
Converter* OpenMp3(const CompressedFormat& source);

// Little-endian helpers for format blocks and sample data.
inline int16_t ReadS16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void WriteS16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace platform
