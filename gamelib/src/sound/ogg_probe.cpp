// Ogg Vorbis through vorbisfile, reading the decoder's stream.
#include "sound/sound_decoder.h"

namespace gamelib {
namespace {

// vorbisfile's opaque source is the decoder's own stream, passed as &d->stream to
// ov_open_callbacks, and each callback forwards to it.
const Stream& StreamOf(void* source) { return *static_cast<const Stream*>(source); }

size_t OggRead(void* buffer, size_t size, size_t count, void* source) {
  return StreamOf(source).Read(buffer, size, count);
}
int OggSeek(void* source, ogg_int64_t offset, int origin) { return StreamOf(source).Seek(offset, origin); }
// Nothing is closed here, so ov_clear leaves the decoder's stream open for whoever owns it.
int OggClose(void*) { return 0; }
long OggTell(void* source) { return static_cast<long>(StreamOf(source).Tell()); }

constexpr ov_callbacks kCallbacks = {OggRead, OggSeek, OggClose, OggTell};
constexpr uint32_t kOggChunkBytes = 4096;

}  // namespace

bool ProbeOggVorbis(SoundDecoder* d) {
  if (ov_open_callbacks(&d->stream, &d->ogg, nullptr, 0, kCallbacks) != 0) return false;
  d->oggOpen = 1;
  const vorbis_info* info = ov_info(&d->ogg, -1);
  // A missing header, zero or over 255 channels, or a non-positive rate refuses the probe;
  // clearing and resetting oggOpen lets the next probe start fresh.
  if (!info || info->channels < 1 || info->channels > 255 || info->rate <= 0) {
    ov_clear(&d->ogg);
    d->oggOpen = 0;
    return false;
  }
  // Width defaults to 2 bytes: stereo at 44100 Hz then gives blockAlign 4 and avgBytesPerSec
  // 176400.
  const int width = Sound().oggSampleBytes > 0 ? Sound().oggSampleBytes : 2;
  platform::WaveFormat& f = d->outputFormat;
  f.formatTag = 1;
  f.channels = static_cast<uint16_t>(info->channels);
  f.samplesPerSec = static_cast<uint32_t>(info->rate);
  f.bitsPerSample = static_cast<uint16_t>(width * 8);
  f.blockAlign = static_cast<uint16_t>(width * info->channels);
  f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
  f.extraSize = 0;
  d->chunkSize = kOggChunkBytes;
  d->kind = DecoderKind::Ogg;
  return true;
}

}  // namespace gamelib
