/*
 * Routes each compressed WAVE format tag to its converter family. SuggestPcm names the 16-bit PCM
 * that a source decodes to, and OpenConverter builds a converter only when the requested PCM
 * matches that suggestion. CloseConverter deletes what OpenConverter created, and StandardCodec
 * hands out one function-local instance.
 */
#include "codec/standard_codec.h"

#include "codec/converters.h"

namespace platform {
namespace {

// The converters of every source format tag the codec knows.
class Converters : public Codec {
 public:
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/codec_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace

bool Converters::SuggestPcm(const CompressedFormat& source, WaveFormat* pcm) {
  switch (source.formatTag) {
    case kWaveMsAdpcm: return SuggestMsAdpcm(source, pcm);
    case kWaveImaAdpcm: return SuggestImaAdpcm(source, pcm);
    case kWaveALaw:
    case kWaveMuLaw: return SuggestG711(source, pcm);
    case kWaveMpegLayer3: return SuggestMp3(source, pcm);
    default: return false;
  }
}

Converter* Converters::OpenConverter(const CompressedFormat& source, const WaveFormat& pcm) {
  WaveFormat suggested;
  if (!SuggestPcm(source, &suggested)) return nullptr;
  // Only the tag, channels, rate and bit depth are compared, so a target that differs in
  // blockAlign or avgBytesPerSec still opens.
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

void Converters::CloseConverter(Converter* converter) { delete converter; }

Codec& StandardCodec() {
  static Converters codec;
  return codec;
}

}  // namespace platform
