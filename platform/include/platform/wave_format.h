// The format record of a WAVE file's sound, as its "fmt " chunk lays it out:
// the library's sounds carry it, and the codec service converts from it.
#pragma once

#include <cstdint>

namespace platform {

enum WaveFormatTag : uint16_t {
  kWavePcm = 0x0001,
  kWaveMsAdpcm = 0x0002,
  kWaveALaw = 0x0006,
  kWaveMuLaw = 0x0007,
  kWaveImaAdpcm = 0x0011,
  kWaveMpegLayer3 = 0x0055,
};

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;  // bytes of the coding's own that follow the record
};

}  // namespace platform
