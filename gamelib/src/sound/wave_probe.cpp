// The two RIFF WAVE probes: PCM data read as it stands, anything else handed
// to the codec service.
#include <algorithm>

#include "core/alloc.h"
#include "platform/services.h"
#include "sound/sound_decoder.h"
#include "sound/stream_helpers.h"

namespace gamelib {
namespace {

// The fmt chunk's body, zero-padded so that the 18 bytes of a full format
// record can always be read.
struct FmtBody {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  ~FmtBody() {
    if (bytes) GL_FREE(bytes);
  }
};

constexpr uint32_t kFormatRecordBytes = 18;

// "RIFF", "WAVE", then the fmt chunk, which must come first.
bool ReadFormatChunk(const Stream& s, int64_t length, FmtBody* fmt) {
  uint8_t header[8];
  if (!ReadBytes(s, header, 8) || !IdIs(header, "RIFF")) return false;
  if (!ReadBytes(s, header, 4) || !IdIs(header, "WAVE")) return false;
  if (!ReadBytes(s, header, 8) || !IdIs(header, "fmt ")) return false;
  const uint32_t size = LoadLe32(header + 4);
  if (static_cast<int64_t>(size) > length - s.Tell()) return false;
  fmt->bytes = static_cast<uint8_t*>(GL_ALLOC_ZEROED(std::max(size, kFormatRecordBytes)));
  if (!fmt->bytes) return false;
  fmt->size = size;
  return ReadBytes(s, fmt->bytes, size);
}

// Walks chunk by chunk (odd sizes carry a pad byte) to the data chunk and
// stops just after its header. The data size is cut to what the file holds.
bool FindDataChunk(const Stream& s, int64_t length, uint32_t* dataSize) {
  while (!StreamAtEnd(s, length)) {
    uint8_t header[8];
    if (!ReadBytes(s, header, 8)) return false;
    const uint32_t size = LoadLe32(header + 4);
    if (IdIs(header, "data")) {
      if (StreamAtEnd(s, length)) return false;
      *dataSize = static_cast<uint32_t>(std::min<int64_t>(size, length - s.Tell()));
      return true;
    }
    s.Seek(static_cast<int64_t>(size) + (size & 1), 1);
  }
  return false;
}

WaveFormatEx FormatRecordOf(const FmtBody& fmt) {
  const uint8_t* b = fmt.bytes;
  WaveFormatEx f;
  f.formatTag = LoadLe16(b);
  f.channels = LoadLe16(b + 2);
  f.samplesPerSec = LoadLe32(b + 4);
  f.avgBytesPerSec = LoadLe32(b + 8);
  f.blockAlign = LoadLe16(b + 12);
  f.bitsPerSample = LoadLe16(b + 14);
  f.extraSize = LoadLe16(b + 16);
  // A bare 16-byte PCM record has no extra size, and writers of old left the
  // bit depth unset; shorter records lack it altogether.
  if (f.formatTag == 1 && fmt.size <= 16 && f.channels > 0) {
    f.bitsPerSample = static_cast<uint16_t>(f.blockAlign / f.channels * 8);
    f.extraSize = 0;
  }
  return f;
}

platform::WaveFormat SourceFormatOf(const FmtBody& fmt, const WaveFormatEx& f) {
  platform::WaveFormat w;
  w.formatTag = f.formatTag;
  w.channels = f.channels;
  w.samplesPerSec = f.samplesPerSec;
  w.avgBytesPerSec = f.avgBytesPerSec;
  w.blockAlign = f.blockAlign;
  w.bitsPerSample = f.bitsPerSample;
  if (fmt.size > kFormatRecordBytes) {
    const uint32_t extra = std::min<uint32_t>(f.extraSize, fmt.size - kFormatRecordBytes);
    w.extra.assign(fmt.bytes + kFormatRecordBytes, fmt.bytes + kFormatRecordBytes + extra);
  }
  return w;
}

}  // namespace

bool ProbePcmWave(SoundDecoder* d) {
  const Stream& s = d->stream;
  const int64_t length = StreamLength(s);
  FmtBody fmt;
  if (!ReadFormatChunk(s, length, &fmt)) return false;
  const WaveFormatEx format = FormatRecordOf(fmt);
  if (format.formatTag != 1 || format.channels == 0) return false;
  uint32_t dataSize = 0;
  if (!FindDataChunk(s, length, &dataSize)) return false;
  d->outputFormat = format;
  d->dataPosition = s.Tell();
  d->dataSize = dataSize;
  // One second of sound, but never more than the data itself.
  d->chunkSize = std::clamp<uint32_t>(format.avgBytesPerSec, 1, std::max<uint32_t>(dataSize, 1));
  d->kind = DecoderKind::Pcm;
  return true;
}

bool ProbeAcmWave(SoundDecoder* d) {
  const Stream& s = d->stream;
  const int64_t length = StreamLength(s);
  FmtBody fmt;
  if (!ReadFormatChunk(s, length, &fmt)) return false;
  const platform::WaveFormat source = SourceFormatOf(fmt, FormatRecordOf(fmt));
  uint32_t dataSize = 0;
  if (!FindDataChunk(s, length, &dataSize)) return false;
  d->sourceFormat = source;
  d->dataPosition = s.Tell();
  d->dataSize = dataSize;
  // MPEG audio is measured by its frames: encoders at a variable bit rate
  // leave the average byte rate 0, and at a constant one it is rounded.
  int64_t samples = -1;
  if (source.formatTag == platform::kWaveMpegLayer3) {
    const Mp3FrameWalk walk = WalkMp3Frames(s, d->dataPosition, d->dataPosition + dataSize);
    if (walk.first >= 0) samples = walk.samples;
    s.Seek(d->dataPosition, 0);
  }
  if (!OpenConversion(d)) return false;
  d->chunkSize = d->outputFormat.avgBytesPerSec;
  d->knownSampleCount = samples;
  d->kind = DecoderKind::Acm;
  return true;
}

bool OpenConversion(SoundDecoder* d) {
  platform::Codec* codec = platform::Installed<platform::Codec>();
  platform::WaveFormat pcm;
  if (!codec || !codec->SuggestPcm(d->sourceFormat, &pcm) || pcm.avgBytesPerSec == 0) return false;
  d->outputFormat = WaveFormatEx{pcm.formatTag,  pcm.channels,      pcm.samplesPerSec, pcm.avgBytesPerSec,
                                 pcm.blockAlign, pcm.bitsPerSample, 0};
  d->sourceData = static_cast<uint8_t*>(GL_ALLOC(std::max<uint32_t>(d->dataSize, 1)));
  if (!d->sourceData) return false;
  d->sourceSize = static_cast<uint32_t>(d->stream.Read(d->sourceData, 1, d->dataSize));
  d->stream.Seek(d->dataPosition, 0);
  d->sourceReadPosition = 0;
  d->converter = codec->OpenConverter(d->sourceFormat, pcm);
  if (!d->converter) {
    ReleaseConversion(d);
    return false;
  }
  return true;
}

void ReleaseConversion(SoundDecoder* d) {
  if (d->converter) platform::Service<platform::Codec>().CloseConverter(d->converter);
  d->converter = nullptr;
  if (d->sourceData) GL_FREE(d->sourceData);
  d->sourceData = nullptr;
  d->sourceSize = 0;
  d->sourceFormat = platform::WaveFormat{};
}

}  // namespace gamelib
