// What a WAVE file's format record says of its samples: the 8- and 16-bit PCM
// that the sound device plays as stored, wider integers and floating point,
// which are made 16-bit samples as they are read, and the extensible record
// that names either by its subformat.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/sound_device.h"

namespace gamelib {

constexpr uint16_t kWaveTagPcm = 0x0001;
constexpr uint16_t kWaveTagFloat = 0x0003;
constexpr uint16_t kWaveTagExtensible = 0xFFFE;
// Mono and stereo: the mixer plays no more.
constexpr int kMaxWaveChannels = 2;

// How one sample of a widened file is stored.
struct SampleLayout {
  int bytes = 0;  // 3 or 4 for integers, 4 or 8 for floating point
  bool isFloat = false;
  int validBits = 0;  // of an integer, counted from its top; the bits below are padding
};

enum class WaveSampleKind {
  Other,     // neither PCM nor floating point: left to the codec
  Stored,    // played as the file stores them, in the format `output`
  Widened,   // made 16-bit as read, from `layout`
  Refused,   // PCM or floating point that cannot be played; `channels`, `tag` and `bits` say why
};

struct WaveSamples {
  WaveSampleKind kind = WaveSampleKind::Other;
  platform::WaveFormat output;  // Stored and Widened: the PCM that the device gets
  SampleLayout layout;  // Widened
  int channels = 0;
  uint16_t tag = 0;  // the samples' own tag (an extensible record's subformat)
  int bits = 0;      // bits per sample as the record gives them
};

// Reads the format record: body holds the fmt chunk's size bytes (and at least
// 18 readable ones), record its first 18 as FormatRecordOf reads them. The
// 8- and 16-bit PCM of format tag 1 is Stored with the record as it stands;
// everything else that holds PCM or floating point is checked whole (block
// align, bits, valid bits, subformat) and comes out with a PCM record of its
// own. One or two channels play, whatever speakers an extensible record's
// mask names: one in the middle, two as left and right.
WaveSamples ReadWaveSamples(const uint8_t* body, uint32_t size, const platform::WaveFormat& record);

// Makes count samples of the layout, read from src, 16-bit little-endian ones
// at dst, rounded to the nearest (halves up); floating point beyond +-1
// clips, and NaN is silence. dst may be src: every layout is wider than 16
// bits, so each sample is read before its place is written.
void WidenTo16(const uint8_t* src, size_t count, const SampleLayout& layout, uint8_t* dst);

}  // namespace gamelib
