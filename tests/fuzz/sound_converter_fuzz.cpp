// Each converter on any format block and any data: the first 24 bytes choose
// the format (tag, channels, rate, block align, bits, extra bytes), the rest
// is the compressed data, converted in slices into outputs of varying size,
// and what comes out converted on to the mixer's rate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/standard_codec.h"
#include "mixer/resampled_sound.h"

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kTags[] = {platform::kWaveMsAdpcm, platform::kWaveImaAdpcm, platform::kWaveALaw,
                              platform::kWaveMuLaw, platform::kWaveMpegLayer3};
constexpr uint32_t kRates[] = {8000, 11025, 22050, 44100, 48000, 24000, 16000, 32000};
constexpr int kMixerRate = 44100;
// The converted PCM taken on to the mixer's conversion, at most.
constexpr size_t kHeardBytes = size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 24) return 0;
  platform::CompressedFormat source;
  source.formatTag = kTags[data[0] % 5];
  source.channels = static_cast<uint16_t>(data[1] % 4);
  source.samplesPerSec = kRates[data[2] % 8];
  source.blockAlign = U16(data + 3);
  source.bitsPerSample = data[5] % 2 ? 4 : 8;
  source.avgBytesPerSec = U16(data + 6) * 8u;
  const size_t extra = data[8] % 64;
  const size_t slice = 1 + U16(data + 9) % 4096;
  const size_t room = U16(data + 11) * 4u;
  data += 24;
  size -= 24;
  if (extra <= size) {
    source.extra.assign(data, data + extra);
    data += extra;
    size -= extra;
  }
  platform::Codec& codec = platform::StandardCodec();
  platform::WaveFormat pcm;
  if (!codec.SuggestPcm(source, &pcm)) return 0;
  platform::Converter* converter = codec.OpenConverter(source, pcm);
  if (!converter) return 0;
  converter->EstimateOutput(size);
  std::vector<uint8_t> out(room);
  std::vector<uint8_t> pcmBytes;
  size_t at = 0;
  for (int rounds = 0; at < size && rounds < 10000; ++rounds) {
    size_t used = 0, produced = 0;
    const size_t n = size - at < slice ? size - at : slice;
    if (!converter->Convert(data + at, n, &used, out.data(), out.size(), &produced)) break;
    if (used > n || produced > out.size()) __builtin_trap();
    if (used == 0 && produced == 0) break;
    at += used;
    if (pcmBytes.size() < kHeardBytes) pcmBytes.insert(pcmBytes.end(), out.begin(), out.begin() + produced);
  }
  codec.CloseConverter(converter);
  // What a sound of this PCM would be converted to at the mixer's rate.
  const platform::PcmFormat heard{pcm.channels, static_cast<int>(pcm.samplesPerSec), pcm.bitsPerSample};
  if (heard.BlockAlign() > 0 && pcm.channels <= 2) {
    platform::ResampleSound(pcmBytes.data(), static_cast<uint32_t>(pcmBytes.size()), heard, kMixerRate);
  }
  return 0;
}
