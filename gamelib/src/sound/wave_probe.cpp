// The two RIFF WAVE probes: PCM and floating-point data read as it stands or
// made 16-bit as it is read, anything else handed to the codec service.
#include <algorithm>

#include "core/alloc.h"
#include "platform/services.h"
#include "sound/sound_decoder.h"
#include "sound/stream_helpers.h"
#include "sound/wave_samples.h"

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

// The fmt chunk's body of size bytes, which must lie inside the file.
bool ReadFormatBody(const Stream& s, int64_t length, uint32_t size, FmtBody* fmt) {
  if (static_cast<int64_t>(size) > length - s.Tell()) return false;
  fmt->bytes = static_cast<uint8_t*>(GL_ALLOC_ZEROED(std::max(size, kFormatRecordBytes)));
  if (!fmt->bytes) return false;
  fmt->size = size;
  return ReadBytes(s, fmt->bytes, size);
}

// Where the samples stand: just after the data chunk's header, and how many
// bytes of them the file holds.
struct DataChunk {
  int64_t position = -1;
  uint32_t size = 0;
};

// "RIFF", "WAVE", then the chunks in whatever order the writer chose: the
// first fmt chunk is read, the first data chunk noted, and every other chunk
// (JUNK, bext, LIST, fact...) skipped with its pad byte. Fails when either is
// missing, when the fmt chunk runs past the end, or when the data chunk is
// empty and ends the file. Leaves the stream at the samples.
bool ReadWaveChunks(const Stream& s, int64_t length, FmtBody* fmt, DataChunk* data) {
  uint8_t header[8];
  if (!ReadBytes(s, header, 8) || !IdIs(header, "RIFF")) return false;
  if (!ReadBytes(s, header, 4) || !IdIs(header, "WAVE")) return false;
  while (!fmt->bytes || data->position < 0) {
    if (StreamAtEnd(s, length) || !ReadBytes(s, header, 8)) return false;
    const uint32_t size = LoadLe32(header + 4);
    const int64_t body = s.Tell();
    if (IdIs(header, "data") && data->position < 0) {
      if (StreamAtEnd(s, length)) return false;
      data->position = body;
      data->size = static_cast<uint32_t>(std::min<int64_t>(size, length - body));
    } else if (IdIs(header, "fmt ") && !fmt->bytes && !ReadFormatBody(s, length, size, fmt)) {
      return false;
    }
    s.Seek(body + size + (size & 1), 0);
  }
  s.Seek(data->position, 0);
  return true;
}

platform::WaveFormat FormatRecordOf(const FmtBody& fmt) {
  const uint8_t* b = fmt.bytes;
  platform::WaveFormat f;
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

platform::CompressedFormat SourceFormatOf(const FmtBody& fmt, const platform::WaveFormat& f) {
  platform::CompressedFormat w{f, {}};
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
  DataChunk data;
  if (!ReadWaveChunks(s, length, &fmt, &data)) return false;
  const platform::WaveFormat format = FormatRecordOf(fmt);
  d->wave = ReadWaveSamples(fmt.bytes, fmt.size, format);
  if (d->wave.kind == WaveSampleKind::Stored) {
    // One second of sound, but never more than the data itself.
    d->chunkSize = std::clamp<uint32_t>(d->wave.output.avgBytesPerSec, 1, std::max<uint32_t>(data.size, 1));
    d->kind = DecoderKind::Pcm;
  } else if (d->wave.kind == WaveSampleKind::Widened) {
    // A second of the file's samples, at least a frame of them.
    const uint64_t frame = static_cast<uint64_t>(d->wave.layout.bytes) * format.channels;
    d->chunkSize = static_cast<uint32_t>(
        std::clamp<uint64_t>(uint64_t{format.samplesPerSec} * frame, frame, std::max<uint64_t>(data.size, frame)));
    d->kind = DecoderKind::Widened;
  } else {
    return false;
  }
  d->outputFormat = d->wave.output;
  d->dataPosition = data.position;
  d->dataSize = data.size;
  return true;
}

bool ProbeAcmWave(SoundDecoder* d) {
  const Stream& s = d->stream;
  const int64_t length = StreamLength(s);
  FmtBody fmt;
  DataChunk data;
  if (!ReadWaveChunks(s, length, &fmt, &data)) return false;
  d->sourceFormat = SourceFormatOf(fmt, FormatRecordOf(fmt));
  d->dataPosition = data.position;
  d->dataSize = data.size;
  const platform::CompressedFormat& source = d->sourceFormat;
  // MPEG audio is measured by its frames: encoders at a variable bit rate
  // leave the average byte rate 0, and at a constant one it is rounded.
  int64_t samples = -1;
  if (source.formatTag == platform::kWaveMpegLayer3) {
    const Mp3FrameWalk walk = WalkMp3Frames(s, d->dataPosition, d->dataPosition + data.size);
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
  d->outputFormat = pcm;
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
  if (d->converter) platform::CodecService().CloseConverter(d->converter);
  d->converter = nullptr;
  if (d->sourceData) GL_FREE(d->sourceData);
  d->sourceData = nullptr;
  d->sourceSize = 0;
  d->sourceFormat = platform::CompressedFormat{};
}

}  // namespace gamelib
