// MPEG audio: skip the ID3 tags, walk the frames to count samples and find
// where the audio ends, and describe the stream for the codec service.
#include <algorithm>
#include <cstring>

#include "sound/sound_decoder.h"
#include "sound/stream_helpers.h"

namespace gamelib {
namespace {

// kbit/s by [MPEG-2][layer - 1][index], from the published MPEG audio tables.
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
constexpr int kSampleRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

constexpr int kId3HeaderBytes = 10;
constexpr int kId3v1Bytes = 128;

// Where the audio starts: after an ID3v2 tag (and its footer), else 0.
int64_t AudioStart(const Stream& s) {
  uint8_t id[3];
  if (!ReadBytes(s, id, 3) || id[0] != 'I' || id[1] != 'D' || id[2] != '3') return 0;
  uint8_t rest[7];  // version, revision, flags, four 7-bit size bytes
  if (!ReadBytes(s, rest, 7)) return 0;
  int64_t start = (int64_t{rest[3]} << 21) + (int64_t{rest[4]} << 14) + (int64_t{rest[5]} << 7) + rest[6] +
                  kId3HeaderBytes;
  if (rest[0] == 4 && (rest[2] & 0x10)) start += kId3HeaderBytes;
  return start;
}

// Bytes taken by an ID3v1 tag at the end.
int64_t TagTail(const Stream& s, int64_t length) {
  if (length <= kId3v1Bytes) return 0;
  s.Seek(length - kId3v1Bytes, 0);
  uint8_t id[3];
  return ReadBytes(s, id, 3) && id[0] == 'T' && id[1] == 'A' && id[2] == 'G' ? kId3v1Bytes : 0;
}

constexpr int kApeFooterBytes = 32;
constexpr uint32_t kApeHasHeader = 0x80000000u;

// Bytes taken by an APE tag (items, footer and optional header) that ends at
// `end`; 0 when there is none or its size does not fit.
int64_t ApeTagBefore(const Stream& s, int64_t start, int64_t end) {
  if (end - start < kApeFooterBytes) return 0;
  s.Seek(end - kApeFooterBytes, 0);
  uint8_t f[kApeFooterBytes];
  if (!ReadBytes(s, f, sizeof f) || std::memcmp(f, "APETAGEX", 8) != 0) return 0;
  const int64_t size = int64_t{LoadLe32(f + 12)} + ((LoadLe32(f + 20) & kApeHasHeader) ? kApeFooterBytes : 0);
  return size >= kApeFooterBytes && size <= end - start ? size : 0;
}

// Reads on to the next frame sync (0xFF, then a byte with its top four bits
// set) before `end` and returns the position of the 0xFF byte, or -1.
int64_t NextSync(const Stream& s, int64_t end) {
  uint8_t previous = 0, byte = 0;
  bool have = false;
  while (s.Tell() < end && ReadBytes(s, &byte, 1)) {
    if (have && previous == 0xFF && (byte & 0xF0) == 0xF0) return s.Tell() - 2;
    previous = byte;
    have = true;
  }
  return -1;
}

bool HeaderAt(const Stream& s, int64_t at, Mp3FrameHeader* header) {
  uint8_t bytes[4];
  s.Seek(at, 0);
  return ReadBytes(s, bytes, 4) && ParseMp3FrameHeader(bytes, header);
}

bool SameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
  return a.mpeg1 == b.mpeg1 && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// A frame found by searching (the first, or the next after junk) counts only
// when another like it follows, or when it reaches the end: bytes inside a
// tag or a damaged frame may look like one header, rarely like two in a row.
bool FollowedByFrame(const Stream& s, const Mp3FrameHeader& header, int64_t at, int64_t end) {
  const int64_t next = at + header.frameLength;
  Mp3FrameHeader following;
  return next >= end || (HeaderAt(s, next, &following) && SameStream(header, following));
}

}  // namespace

Mp3FrameWalk WalkMp3Frames(const Stream& s, int64_t start, int64_t end) {
  Mp3FrameWalk walk;
  Mp3FrameHeader first;
  int64_t from = start;
  while (from < end) {
    s.Seek(from, 0);
    const int64_t at = NextSync(s, end);
    if (at < 0) break;
    const bool inStep = walk.first >= 0 && at == walk.end;
    Mp3FrameHeader header;
    const bool frame = HeaderAt(s, at, &header) && (walk.first < 0 || SameStream(first, header)) &&
                       (inStep || FollowedByFrame(s, header, at, end));
    if (!frame) {
      from = at + 1;  // junk: step over the 0xFF and search on
      continue;
    }
    if (walk.first < 0) walk.first = at, first = header;
    walk.samples += header.samplesPerFrame;
    walk.end = at + header.frameLength;
    from = walk.end;
  }
  return walk;
}

bool ParseMp3FrameHeader(const uint8_t b[4], Mp3FrameHeader* h) {
  if (b[0] != 0xFF || (b[1] & 0xF0) != 0xF0) return false;
  h->mpeg1 = (b[1] & 0x08) != 0;
  const int layerBits = (b[1] >> 1) & 3;
  if (layerBits == 0) return false;
  h->layer = 4 - layerBits;
  h->bitRateIndex = b[2] >> 4;
  // Free-format streams (index 0) have no frame length to walk by.
  if (h->bitRateIndex == 15 || h->bitRateIndex == 0) return false;
  h->sampleRateIndex = (b[2] >> 2) & 3;
  if (h->sampleRateIndex == 3) return false;
  const int v = h->mpeg1 ? 0 : 1;
  h->bitRate = kBitRates[v][h->layer - 1][h->bitRateIndex];
  h->sampleRate = kSampleRates[v][h->sampleRateIndex];
  h->padding = (b[2] >> 1) & 1;
  h->channels = (b[3] >> 6) == 3 ? 1 : 2;
  if (h->layer == 1) {
    h->frameLength = (12000 * h->bitRate / h->sampleRate + h->padding) * 4;
    h->samplesPerFrame = 384;
  } else if (h->layer == 2) {
    h->frameLength = 144000 * h->bitRate / h->sampleRate + h->padding;
    h->samplesPerFrame = 1152;
  } else {
    h->frameLength = (h->mpeg1 ? 144000 : 72000) * h->bitRate / h->sampleRate + h->padding;
    h->samplesPerFrame = h->mpeg1 ? 1152 : 576;
  }
  return true;
}

bool ProbeMp3(SoundDecoder* d) {
  const Stream& s = d->stream;
  const int64_t length = StreamLength(s);
  s.Seek(0, 0);
  const int64_t start = AudioStart(s);
  const int64_t tail = TagTail(s, length);
  const int64_t audioEnd = length - tail - ApeTagBefore(s, start, length - tail);
  const Mp3FrameWalk walk = WalkMp3Frames(s, start, audioEnd);
  if (walk.first < 0) return false;
  s.Seek(walk.first, 0);
  uint8_t bytes[4];
  Mp3FrameHeader first;
  if (!ReadBytes(s, bytes, 4) || !ParseMp3FrameHeader(bytes, &first)) return false;

  platform::WaveFormat& f = d->sourceFormat;
  f = platform::WaveFormat{};
  f.formatTag = platform::kWaveMpegLayer3;
  f.channels = static_cast<uint16_t>(first.channels);
  f.samplesPerSec = static_cast<uint32_t>(first.sampleRate);
  f.avgBytesPerSec = static_cast<uint32_t>(first.bitRate * 1000 / 8);
  f.blockAlign = 1;
  f.bitsPerSample = 0;
  // ID, flags (two words), block size, frames per block, codec delay.
  const uint16_t fields[] = {1, static_cast<uint16_t>(first.padding), 0, static_cast<uint16_t>(first.frameLength),
                             1, 700};
  for (uint16_t field : fields) {
    f.extra.push_back(static_cast<uint8_t>(field & 0xFF));
    f.extra.push_back(static_cast<uint8_t>(field >> 8));
  }
  d->dataPosition = walk.first;
  // A last frame cut short by the end of the file ends with the file.
  d->dataSize = static_cast<uint32_t>(std::min(walk.end, length) - walk.first);
  s.Seek(d->dataPosition, 0);
  if (!OpenConversion(d)) return false;
  d->chunkSize = d->outputFormat.avgBytesPerSec;
  d->knownSampleCount = walk.samples;
  d->kind = DecoderKind::Acm;
  return true;
}

}  // namespace gamelib
