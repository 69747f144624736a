// Opening a decoder by probing the formats in turn, and draining it.
#include "sound/sound_decoder.h"

#include <algorithm>

#include "core/alloc.h"
#include "platform/services.h"

namespace gamelib {
namespace {

// The codec is handed slices of this size; a block longer than that is
// handed whole, since converters take whole blocks only.
constexpr uint32_t kSourceSlice = 2048;
// A second of output at the highest rate a buffer plays fits in this; a
// format claiming more does not get a larger chunk.
constexpr uint32_t kMaxChunkBytes = 1u << 20;

bool RefillPcm(SoundDecoder* d) {
  const int64_t remaining = d->dataPosition + d->dataSize - d->stream.Tell();
  if (remaining <= 0) return false;
  const size_t want = static_cast<size_t>(std::min<int64_t>(remaining, d->chunkSize));
  const size_t got = d->stream.Read(d->chunk, 1, want);
  d->available = static_cast<uint32_t>(got);
  return got > 0;
}

// Whole frames of the file's samples, made 16-bit in place.
bool RefillWidened(SoundDecoder* d) {
  const SampleLayout& layout = d->wave.layout;
  const int64_t frame = int64_t{layout.bytes} * d->outputFormat.channels;
  const int64_t remaining = d->dataPosition + d->dataSize - d->stream.Tell();
  const int64_t want = std::min<int64_t>(remaining, d->chunkSize) / frame * frame;
  if (want <= 0) return false;
  const size_t got = d->stream.Read(d->chunk, 1, static_cast<size_t>(want));
  const size_t samples = got / static_cast<size_t>(frame) * d->outputFormat.channels;
  WidenTo16(d->chunk, samples, layout, d->chunk);
  d->available = static_cast<uint32_t>(samples * 2);
  return samples > 0;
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
    case DecoderKind::Widened: return RefillWidened(d);
  }
  return false;
}

void ReleaseProbe(SoundDecoder* d) {
  ReleaseConversion(d);
  if (d->oggOpen) ov_clear(&d->ogg);
  d->oggOpen = 0;
}

// The PCM length the block must hold (for widened samples, of their 16-bit
// form), or -1 when it cannot be known. A length over the budget comes out as
// one byte past it; the product is formed only when it stays inside.
int64_t WholeLength(SoundDecoder* d) {
  int64_t count = -1, unit = 1;
  switch (d->kind) {
    case DecoderKind::Pcm: count = d->dataSize; break;
    case DecoderKind::Acm:
      if (d->knownSampleCount >= 0) {
        count = d->knownSampleCount, unit = d->outputFormat.blockAlign;
      } else {
        const size_t estimate = d->converter->EstimateOutput(d->sourceSize);
        count = static_cast<int64_t>(std::min<size_t>(estimate, kSoundPcmBudget + 1));
      }
      break;
    case DecoderKind::Ogg: count = ov_pcm_total(&d->ogg, -1), unit = int64_t{d->outputFormat.channels} * 2; break;
    case DecoderKind::Widened:
      count = d->dataSize / (int64_t{d->wave.layout.bytes} * d->outputFormat.channels);
      unit = d->outputFormat.blockAlign;
      break;
  }
  if (count < 0 || unit < 1) return -1;
  return count > kSoundPcmBudget / unit ? kSoundPcmBudget + 1 : count * unit;
}

// Whether the length is a claim rather than a count of what the file holds:
// an Ogg stream's (its last page's word) or a converter's estimate (from the
// format's block sizes).
bool LengthIsClaimed(const SoundDecoder* d) {
  return d->kind == DecoderKind::Ogg || (d->kind == DecoderKind::Acm && d->knownSampleCount < 0);
}

// Decodes into a block that grows with what actually arrives, up to the claim,
// so that a claim the file cannot back costs no memory. Returns the block
// (null when memory is short).
uint8_t* DecodeGrowing(SoundDecoder* d, int64_t claim, int64_t* length) {
  constexpr int64_t kFirstBlock = int64_t{1} << 20;
  int64_t capacity = std::max<int64_t>(std::min(claim, kFirstBlock), 1);
  auto* block = static_cast<uint8_t*>(GL_ALLOC(static_cast<size_t>(capacity)));
  int64_t have = 0;
  while (block && have < claim && !d->endFlag) {
    if (have == capacity) {
      capacity = std::min(claim, capacity * 2);
      auto* larger = static_cast<uint8_t*>(GL_ALLOC(static_cast<size_t>(capacity)));
      if (larger) std::copy_n(block, have, larger);
      GL_FREE(block);
      block = larger;
      if (!block) break;
    }
    have += ReadDecodedPcm(d, block + have, static_cast<int>(capacity - have));
  }
  *length = have;
  return block;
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
  d->chunkSize = std::min(d->chunkSize, kMaxChunkBytes);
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

int DecodeWholeSound(SoundDecoder* d, platform::WaveFormat* format, uint8_t** pcm, int* pcmLength) {
  if (!d->open) return -1;
  int64_t length = WholeLength(d);
  const bool claimed = LengthIsClaimed(d);
  if (length < 0 || (!claimed && length > kSoundPcmBudget)) return -1;
  uint8_t* block = nullptr;
  if (claimed) {
    block = DecodeGrowing(d, length, &length);
  } else {
    // Zero-filled: frames the converter does not deliver stay silent.
    block = static_cast<uint8_t*>(GL_ALLOC_ZEROED(static_cast<size_t>(std::max<int64_t>(length, 1))));
    if (block && d->kind == DecoderKind::Pcm) d->stream.Read(block, 1, static_cast<size_t>(length));
    if (block && d->kind != DecoderKind::Pcm) ReadDecodedPcm(d, block, static_cast<int>(length));
  }
  if (block && length > kSoundPcmBudget) GL_FREE(block), block = nullptr;
  if (!block) return -1;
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
