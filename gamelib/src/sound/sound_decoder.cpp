// Opening a decoder by probing the formats in turn, and draining it.
#include "sound/sound_decoder.h"

#include <algorithm>
#include <climits>

#include "core/alloc.h"
#include "platform/services.h"

namespace gamelib {
namespace {

// The codec is handed slices of this size; a block longer than that is
// handed whole, since converters take whole blocks only.
constexpr uint32_t kSourceSlice = 2048;

bool RefillPcm(SoundDecoder* d) {
  const int64_t remaining = d->dataPosition + d->dataSize - d->stream.Tell();
  if (remaining <= 0) return false;
  const size_t want = static_cast<size_t>(std::min<int64_t>(remaining, d->chunkSize));
  const size_t got = d->stream.Read(d->chunk, 1, want);
  d->available = static_cast<uint32_t>(got);
  return got > 0;
}

bool RefillAcm(SoundDecoder* d) {
  const uint32_t slice = std::max<uint32_t>(kSourceSlice, d->sourceFormat.blockAlign);
  // A streaming converter may take a slice in and give nothing out yet; it
  // has ended only when neither side moves.
  while (d->sourceReadPosition < d->sourceSize) {
    const uint32_t left = d->sourceSize - d->sourceReadPosition;
    size_t used = 0, produced = 0;
    if (!d->converter->Convert(d->sourceData + d->sourceReadPosition, std::min(slice, left), &used, d->chunk,
                               d->chunkSize, &produced)) {
      return false;
    }
    d->sourceReadPosition += static_cast<uint32_t>(std::min<size_t>(used, left));
    d->available = static_cast<uint32_t>(produced);
    if (produced > 0) return true;
    if (used == 0) break;
  }
  d->sourceReadPosition = d->sourceSize;
  return false;
}

bool RefillOgg(SoundDecoder* d) {
  int link = 0;
  const long got = ov_read(&d->ogg, reinterpret_cast<char*>(d->chunk), static_cast<int>(d->chunkSize), 0, 2, 1, &link);
  if (got <= 0) return false;
  d->available = static_cast<uint32_t>(got);
  return true;
}

bool Refill(SoundDecoder* d) {
  d->readOffset = 0;
  d->available = 0;
  switch (d->kind) {
    case DecoderKind::Pcm: return RefillPcm(d);
    case DecoderKind::Acm: return RefillAcm(d);
    case DecoderKind::Ogg: return RefillOgg(d);
  }
  return false;
}

void ReleaseProbe(SoundDecoder* d) {
  ReleaseConversion(d);
  if (d->oggOpen) ov_clear(&d->ogg);
  d->oggOpen = 0;
}

// The PCM length the block must hold, or -1 when it cannot be known or held.
int64_t WholeLength(SoundDecoder* d) {
  switch (d->kind) {
    case DecoderKind::Pcm: return d->dataSize;
    case DecoderKind::Acm:
      if (d->knownSampleCount >= 0) return d->knownSampleCount * d->outputFormat.blockAlign;
      return static_cast<int64_t>(d->converter->EstimateOutput(d->sourceSize));
    case DecoderKind::Ogg: {
      const ogg_int64_t samples = ov_pcm_total(&d->ogg, -1);
      return samples < 0 ? -1 : samples * d->outputFormat.channels * 2;
    }
  }
  return -1;
}

}  // namespace

int OpenSoundDecoder(const Stream& stream, SoundDecoder* d) {
  d->stream = stream;
  d->stream.Seek(0, 0);
  bool (*const probes[])(SoundDecoder*) = {ProbePcmWave, ProbeAcmWave, ProbeOggVorbis, ProbeMp3};
  bool found = false;
  for (auto probe : probes) {
    d->stream.Seek(0, 0);
    if (probe(d)) {
      found = true;
      break;
    }
  }
  if (!found) return -1;
  d->chunk = static_cast<uint8_t*>(GL_ALLOC(std::max<uint32_t>(d->chunkSize, 1)));
  if (!d->chunk) {
    ReleaseProbe(d);
    return -1;
  }
  d->available = d->readOffset = d->decodedPosition = 0;
  d->endFlag = 0;
  d->open = 1;
  return 0;
}

int ReadDecodedPcm(SoundDecoder* d, void* buffer, int bytes) {
  if (!d->open) return -1;
  if (d->endFlag) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  int copied = 0;
  while (copied < bytes) {
    if (d->available == 0 && !Refill(d)) break;
    const uint32_t n = std::min<uint32_t>(d->available, static_cast<uint32_t>(bytes - copied));
    std::copy_n(d->chunk + d->readOffset, n, out + copied);
    d->readOffset += n;
    d->decodedPosition += n;
    d->available -= n;
    copied += static_cast<int>(n);
  }
  if (copied < bytes) d->endFlag = 1;
  return copied;
}

int DecodeWholeSound(SoundDecoder* d, WaveFormatEx* format, uint8_t** pcm, int* pcmLength) {
  if (!d->open) return -1;
  const int64_t length = WholeLength(d);
  if (length < 0 || length > INT_MAX) return -1;
  // Zero-filled: whatever a converter delivers short of its estimate stays silent.
  auto* block = static_cast<uint8_t*>(GL_ALLOC_ZEROED(std::max<int64_t>(length, 1)));
  if (!block) return -1;
  if (d->kind == DecoderKind::Pcm) {
    d->stream.Read(block, 1, static_cast<size_t>(length));
  } else {
    ReadDecodedPcm(d, block, static_cast<int>(length));
  }
  *format = d->outputFormat;
  *pcm = block;
  *pcmLength = static_cast<int>(length);
  return 0;
}

int CloseSoundDecoder(SoundDecoder* d) {
  if (!d->open) return -1;
  if (d->chunk) GL_FREE(d->chunk);
  d->chunk = nullptr;
  ReleaseProbe(d);
  d->open = 0;
  return 0;
}

}  // namespace gamelib
