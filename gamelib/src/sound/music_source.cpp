#include "sound/music_source.h"

#include <algorithm>

#include "core/le_bytes.h"
#include "platform/services.h"

namespace gamelib {
namespace {

// Bytes of one frame as the file stores it, where the decoder reads the file's
// own samples.
int64_t StoredFrameBytes(const SoundDecoder& d) {
  if (d.kind == DecoderKind::Widened) return int64_t{d.wave.layout.bytes} * d.outputFormat.channels;
  return std::max<int64_t>(1, d.outputFormat.blockAlign);
}

// A writer that could not go back to fill the sizes in (one writing to a
// pipe) leaves a size this large or larger: the length is unknown, not cut.
constexpr uint32_t kUnknownLength = 0x7FFFF000;

// What the data chunk's header says (the probe holds the size to what the
// file has), for WAVE files read as they are stored.
uint32_t ClaimedDataSize(const SoundDecoder& d) {
  uint8_t size[4];
  if (d.kind != DecoderKind::Pcm && d.kind != DecoderKind::Widened) return d.dataSize;
  d.stream.Seek(d.dataPosition - 4, 0);
  const bool read = ReadBytes(d.stream, size, 4);
  d.stream.Seek(d.dataPosition, 0);
  return read && LoadLe32(size) < kUnknownLength ? LoadLe32(size) : d.dataSize;
}

bool ReopenConverter(SoundDecoder* d) {
  platform::Codec& codec = platform::CodecService();
  if (d->converter) codec.CloseConverter(d->converter);
  d->converter = codec.OpenConverter(d->sourceFormat, d->outputFormat);
  d->sourceReadPosition = 0;
  return d->converter != nullptr;
}

}  // namespace

MusicSource::OpenResult MusicSource::Open(const char* path, bool loop) {
  if (!OpenOwnFile(path, &file_)) return OpenResult::NoFile;
  const OpenResult result = OpenStream(OwnFileStream(&file_), loop);
  if (result != OpenResult::Opened) CloseOwnFile(&file_);
  return result;
}

MusicSource::OpenResult MusicSource::OpenStream(const Stream& stream, bool loop) {
  loop_ = loop;
  ended_ = false;
  damaged_ = false;
  length_ = StreamLength(stream);
  if (OpenSoundDecoder(stream, &decoder_) != 0) return OpenResult::NotMusic;
  claimedData_ = ClaimedDataSize(decoder_);
  oggFrames_ = 0;
  return OpenResult::Opened;
}

void MusicSource::Close() {
  if (decoder_.open) CloseSoundDecoder(&decoder_);
  decoder_ = SoundDecoder{};
  CloseOwnFile(&file_);
}

platform::PcmFormat MusicSource::Format() const {
  const platform::WaveFormat& f = decoder_.outputFormat;
  return platform::PcmFormat{f.channels, static_cast<int>(f.samplesPerSec), f.bitsPerSample};
}

size_t MusicSource::Pull(void* out, size_t bytes) {
  if (ended_) return 0;
  const size_t frame = static_cast<size_t>(std::max<int>(1, decoder_.outputFormat.blockAlign));
  auto* to = static_cast<uint8_t*>(out);
  bytes = bytes / frame * frame;
  size_t got = Decode(to, bytes);
  if (got == 0 && loop_ && !Damaged() && Rewind()) got = Decode(to, bytes);
  if (got == 0) ended_ = true;
  return got / frame * frame;
}

size_t MusicSource::Decode(uint8_t* out, size_t bytes) {
  if (decoder_.kind == DecoderKind::Ogg) return DecodeOgg(out, bytes);
  const int got = ReadDecodedPcm(&decoder_, out, static_cast<int>(bytes));
  if (got >= 0 && static_cast<size_t>(got) < bytes && EndedEarly()) damaged_ = true;
  return got > 0 ? static_cast<size_t>(got) : 0;
}

// Holes are reported by vorbisfile; a file cut inside a page leaves bytes
// after the last page it could read, and where a spoilt page breaks the
// stream vorbisfile ends it quietly, its position moved on to the samples the
// last page counts, past those decoded. A link of another channel count or
// rate cannot go on in the stream's format.
size_t MusicSource::DecodeOgg(uint8_t* out, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    int link = 0;
    const long got = ov_read(&decoder_.ogg, reinterpret_cast<char*>(out + done), static_cast<int>(bytes - done), 0,
                             2, 1, &link);
    const vorbis_info* info = got > 0 ? ov_info(&decoder_.ogg, link) : nullptr;
    if (got < 0 || (info && (info->channels != decoder_.outputFormat.channels ||
                             info->rate != static_cast<long>(decoder_.outputFormat.samplesPerSec)))) {
      damaged_ = true;
      return done;
    }
    if (got == 0) {
      if (EndedEarly()) damaged_ = true;
      return done;
    }
    done += static_cast<size_t>(got);
    oggFrames_ += got / decoder_.outputFormat.blockAlign;
  }
  return done;
}

// Whether the file ran out before what it says it holds.
bool MusicSource::EndedEarly() const {
  const SoundDecoder& d = decoder_;
  switch (d.kind) {
    case DecoderKind::Ogg: {
      auto* ogg = const_cast<OggVorbis_File*>(&d.ogg);
      return ov_raw_tell(ogg) < length_ || ov_pcm_tell(ogg) > oggFrames_;
    }
    case DecoderKind::Acm: return d.sourceSize < d.dataSize;
    default: return d.dataPosition + int64_t{claimedData_} - d.stream.Tell() >= StoredFrameBytes(d);
  }
}

bool MusicSource::Rewind() {
  SoundDecoder& d = decoder_;
  d.endFlag = 0;
  d.available = 0;
  d.readOffset = 0;
  d.decodedPosition = 0;
  switch (d.kind) {
    case DecoderKind::Ogg:
      oggFrames_ = 0;
      return ov_pcm_seek(&d.ogg, 0) == 0;
    case DecoderKind::Acm: return ReopenConverter(&d);
    default: return d.stream.Seek(d.dataPosition, 0) == 0;
  }
}

}  // namespace gamelib
