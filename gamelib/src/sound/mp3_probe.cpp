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

// Frames of one stream share these; a byte pattern that merely looks like a
// header rarely repeats all of them at the place the last one points to.
bool SameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
  return a.mpeg1 == b.mpeg1 && a.layer == b.layer && a.sampleRate == b.sampleRate;
}
bool SameRun(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
  return SameStream(a, b) && a.channelMode == b.channelMode;
}

// How many frames in a row a stream found by searching must show before it
// counts. Sample bytes and tag data hold the 11-bit sync often enough (quiet
// 16-bit PCM is full of 0xFF 0xFF); one of them followed by a second header
// at the place its length points to happens too, as does a third: the PCM of
// an ordinary WAVE gave three. Players probe with several frames for this
// reason; four in a row, all with the first one's version, layer, rate and
// channel mode, is far beyond what sample bytes give, and a real stream found
// after junk (a damaged start, an unknown tag) has many more.
constexpr int kTrustedRun = 4;

// Whether the frame at `at` starts a run of kTrustedRun like it, each where
// the one before ends, all before `end`.
bool StartsRun(const Stream& s, const Mp3FrameHeader& header, int64_t at, int64_t end) {
  Mp3FrameHeader frame = header;
  for (int i = 1; i < kTrustedRun; ++i) {
    at += frame.frameLength;
    if (at >= end || !HeaderAt(s, at, &frame) || !SameRun(header, frame)) return false;
  }
  return true;
}

// A frame right at the start of the audio, where nothing had to be skipped to
// find it, counts when another like it follows or it reaches the end.
bool FollowedByFrame(const Stream& s, const Mp3FrameHeader& header, int64_t at, int64_t end) {
  const int64_t next = at + header.frameLength;
  Mp3FrameHeader following;
  return next >= end || (HeaderAt(s, next, &following) && SameStream(header, following));
}

// Signatures of files that are plainly something else: other sound
// containers, pictures, archives. Their bytes may hold frame-like patterns
// anywhere, which a search would take for a stream.
struct Signature {
  const char* bytes;
  size_t size;
};
constexpr Signature kOtherContainers[] = {{"RIFF", 4},         {"RIFX", 4},  {"RF64", 4}, {"FORM", 4},
                                          {"OggS", 4},         {"fLaC", 4},  {"MThd", 4}, {"\x89PNG", 4},
                                          {"\xFF\xD8\xFF", 3}, {"BM", 2},    {"DDS ", 4}, {"GIF8", 4},
                                          {"II*\0", 4},        {"MM\0*", 4}, {"8BPS", 4}, {"\x1A\x45\xDF\xA3", 4},
                                          {"PK\x03\x04", 4},   {"%PDF", 4}};

bool IsOtherContainer(const Stream& s) {
  uint8_t head[4] = {};
  s.Seek(0, 0);
  const size_t got = s.Read(head, 1, sizeof head);
  s.Seek(0, 0);
  for (const Signature& sig : kOtherContainers) {
    if (got >= sig.size && std::memcmp(head, sig.bytes, sig.size) == 0) return true;
  }
  return false;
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
    // The next frame of a stream already taken needs no more proof; one found
    // by searching needs a run, unless it stands right at the start.
    const bool inStep = walk.first >= 0 && at == walk.end;
    const bool atStart = walk.first < 0 && at == start;
    Mp3FrameHeader header;
    const bool frame = HeaderAt(s, at, &header) && (walk.first < 0 || SameStream(first, header)) &&
                       (inStep || (atStart ? FollowedByFrame(s, header, at, end) : StartsRun(s, header, at, end)));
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
  h->channelMode = b[3] >> 6;
  h->channels = h->channelMode == 3 ? 1 : 2;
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
  if (IsOtherContainer(s)) return false;
  const int64_t start = AudioStart(s);
  const int64_t tail = TagTail(s, length);
  const int64_t audioEnd = length - tail - ApeTagBefore(s, start, length - tail);
  const Mp3FrameWalk walk = WalkMp3Frames(s, start, audioEnd);
  if (walk.first < 0) return false;
  s.Seek(walk.first, 0);
  uint8_t bytes[4];
  Mp3FrameHeader first;
  if (!ReadBytes(s, bytes, 4) || !ParseMp3FrameHeader(bytes, &first)) return false;

  platform::CompressedFormat& f = d->sourceFormat;
  f = platform::CompressedFormat{};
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
