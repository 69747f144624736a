#include "codec/standard_codec.h"

#include "codec/converters.h"

namespace platform {
namespace {

class HostCodec : public Codec {
 public:
  bool SuggestPcm(const WaveFormat& source, WaveFormat* pcm) override {
    switch (source.formatTag) {
      case kWaveMsAdpcm: return SuggestMsAdpcm(source, pcm);
      case kWaveImaAdpcm: return SuggestImaAdpcm(source, pcm);
      case kWaveALaw:
      case kWaveMuLaw: return SuggestG711(source, pcm);
      case kWaveMpegLayer3: return SuggestMp3(source, pcm);
      default: return false;
    }
  }

  Converter* OpenConverter(const WaveFormat& source, const WaveFormat& pcm) override {
    WaveFormat suggested;
    if (!SuggestPcm(source, &suggested)) return nullptr;
    if (pcm.formatTag != kWavePcm || pcm.channels != suggested.channels ||
        pcm.samplesPerSec != suggested.samplesPerSec || pcm.bitsPerSample != suggested.bitsPerSample) {
      return nullptr;
    }
    switch (source.formatTag) {
      case kWaveMsAdpcm: return OpenMsAdpcm(source);
      case kWaveImaAdpcm: return OpenImaAdpcm(source);
      case kWaveALaw:
      case kWaveMuLaw: return OpenG711(source);
      case kWaveMpegLayer3: return OpenMp3(source);
      default: return nullptr;
    }
  }

  void CloseConverter(Converter* converter) override { delete converter; }
};

}  // namespace

WaveFormat Pcm16Like(const WaveFormat& source) {
  WaveFormat pcm;
  pcm.formatTag = kWavePcm;
  pcm.channels = source.channels;
  pcm.samplesPerSec = source.samplesPerSec;
  pcm.blockAlign = static_cast<uint16_t>(2 * source.channels);
  pcm.avgBytesPerSec = pcm.blockAlign * source.samplesPerSec;
  pcm.bitsPerSample = 16;
  return pcm;
}

Codec& StandardCodec() {
  static HostCodec codec;
  return codec;
}

}  // namespace platform
