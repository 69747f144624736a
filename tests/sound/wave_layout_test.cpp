// The WAVE chunk walk and the MP3 frame header, on small hand-made files that
// show each rule: where fmt must stand, short fmt bodies, pad bytes, missing
// or lying data chunks.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "sound/sound_decoder.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

const std::string kNotConverted =
    "音声ファイルのＰＣＭへの変換に失敗しました右記の音声ファイルのロードに失敗しました_2：s.wav\r\n"_sjis;

// A PCM format body with the extra-size field, cut or padded to size bytes.
Bytes Fmt(int channels, int rate, int blockAlign, int bits, size_t size) {
  Bytes f = PcmFmt(channels, rate, bits, blockAlign);
  PutU16(f, 0);
  f.resize(size);
  return f;
}

class WaveLayoutTest : public SoundTest {};

TEST_F(WaveLayoutTest, ChunkWalkFindsTheDataOrFailsCleanly) {
  const Bytes samples = Ramp16(50, 2);
  struct Case {
    const char* name;
    Bytes file;
    bool loads;
    int bits = 0;        // expected bits per sample when it loads
    size_t length = 0;   // expected PCM length when it loads
  };
  Bytes odd = {1, 2, 3};
  std::vector<Case> cases;
  {
    Bytes c;
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutChunk(c, "LIST", odd);  // odd size: a pad byte follows
    PutChunk(c, "fact", Bytes(4, 0));
    PutChunk(c, "data", samples);
    cases.push_back({"chunks between fmt and data, one with a pad byte", Riff(c), true, 16, samples.size()});
  }
  {
    Bytes c;
    PutChunk(c, "LIST", odd);
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutChunk(c, "data", samples);
    cases.push_back({"fmt after a chunk with a pad byte", Riff(c), true, 16, samples.size()});
  }
  {
    Bytes c;
    PutChunk(c, "data", samples);
    PutChunk(c, "LIST", odd);
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    cases.push_back({"data before fmt", Riff(c), true, 16, samples.size()});
  }
  {
    Bytes c;
    PutChunk(c, "data", samples);
    c[7] = 0x7F;  // the data size's top byte: past the end, so fmt is out of reach
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    cases.push_back({"data before fmt, larger than the file", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "JUNK", Bytes(28, 0));
    PutId(c, "fmt ");
    PutU32(c, 16);
    cases.push_back({"fmt header cut off by the end", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", Fmt(2, 22050, 4, 0, 16));
    PutChunk(c, "data", samples);
    cases.push_back({"16-byte fmt: bits from block align", Riff(c), true, 16, samples.size()});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", Fmt(2, 22050, 2, 0, 14));
    PutChunk(c, "data", samples);
    cases.push_back({"14-byte fmt: bits from block align", Riff(c), true, 8, samples.size()});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", Fmt(0, 22050, 4, 16, 16));
    PutChunk(c, "data", samples);
    cases.push_back({"no channels", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutChunk(c, "LIST", odd);
    cases.push_back({"no data chunk", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutChunk(c, "data", {});
    cases.push_back({"empty data chunk at the end", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutChunk(c, "data", samples);
    Bytes file = Riff(c);
    file[file.size() - samples.size() - 2] = 0x7F;  // the data size's third byte: about 8 MB
    cases.push_back({"data chunk larger than the file", file, true, 16, samples.size()});
  }
  {
    Bytes c;
    PutId(c, "fmt ");
    PutU32(c, 0xFFFFFFF0u);
    const Bytes body = PcmFmt(2, 22050, 16);
    c.insert(c.end(), body.begin(), body.end());
    cases.push_back({"fmt chunk larger than the file", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutId(c, "junk");
    PutU32(c, 0xFFFFFFFFu);
    cases.push_back({"chunk size running past the end", Riff(c), false, 0, 0});
  }
  {
    Bytes c;
    PutChunk(c, "JUNK", Bytes(28, 0));
    PutId(c, "bext");
    PutU32(c, 0xFFFFFFFFu);
    PutChunk(c, "fmt ", PcmFmt(2, 22050, 16));
    PutChunk(c, "data", samples);
    cases.push_back({"chunk before fmt running past the end", Riff(c), false, 0, 0});
  }
  cases.push_back({"truncated header", Bytes{'R', 'I', 'F', 'F', 0, 0}, false, 0, 0});

  for (const Case& c : cases) {
    ClearLog();
    const int h = LoadBytes(c.file, 1);
    EXPECT_EQ(c.loads, h != -1) << c.name;
    if (h == -1) {
      EXPECT_EQ(kNotConverted, Log()) << c.name;
      continue;
    }
    EXPECT_EQ(c.bits, Record(h).format.bitsPerSample) << c.name;
    EXPECT_EQ(0, Record(h).format.extraSize) << c.name;
    EXPECT_EQ(static_cast<int>(c.length), Record(h).pcmLength) << c.name;
    EXPECT_EQ(0, std::memcmp(Record(h).pcmData, samples.data(), c.length)) << c.name;
  }
}

// 0.8 s of 48 kHz 16-bit stereo: two tones, none of the samples silent.
Bytes Tones48k() {
  Bytes b;
  for (int i = 0; i < 38400; ++i) {
    PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(9000 + 8000 * std::sin(i * 0.0575))));
    PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(-9000 + 8000 * std::sin(i * 0.163))));
  }
  return b;
}

// The layout studio tools write (a JUNK chunk kept free for a later header,
// broadcast and list chunks) holds the same sound as the plain one.
TEST_F(WaveLayoutTest, ChunksBeforeFmtGiveTheSoundOfThePlainFile) {
  const Bytes samples = Tones48k();
  const Bytes fmt = PcmFmt(2, 48000, 16);
  Bytes junkFirst, studio;
  PutChunk(junkFirst, "JUNK", Bytes(28, 0));
  PutChunk(junkFirst, "fmt ", fmt);
  PutChunk(junkFirst, "data", samples);
  PutChunk(studio, "bext", Bytes(603, 'b'));
  PutChunk(studio, "LIST", Bytes(27, 'l'));
  PutChunk(studio, "fmt ", fmt);
  PutChunk(studio, "data", samples);
  ASSERT_EQ(153680u, Riff(junkFirst).size());

  auto heard = [&](const Bytes& file, const char* name) {
    Fake().heard.clear();
    const int h = LoadBytes(file, 1, name);
    EXPECT_NE(-1, h) << name;
    if (h == -1) return Bytes{};
    EXPECT_EQ(static_cast<int>(samples.size()), Record(h).pcmLength) << name;
    EXPECT_EQ(0, std::memcmp(Record(h).pcmData, samples.data(), samples.size())) << name;
    EXPECT_EQ(0, PlaySoundHandle(h, 1, 1));
    Fake().AdvanceMs(900);
    return Fake().heard;
  };
  const Bytes plain = heard(PcmWave(2, 48000, 16, samples), "plain.wav");
  EXPECT_TRUE(plain == heard(Riff(junkFirst), "junk.wav"));
  EXPECT_TRUE(plain == heard(Riff(studio), "studio.wav"));
  // Whole: still sounding 0.79 s in, silent after 0.8 s.
  const std::vector<int16_t> s16 = Samples16(plain);
  ASSERT_GT(s16.size(), 2u * 44100 * 85 / 100);
  EXPECT_NE(0, s16[2 * (44100 * 79 / 100)]) << "the end of the sound is heard";
  EXPECT_EQ(0, s16[2 * (44100 * 85 / 100)]) << "nothing after it";
}

TEST(Mp3FrameHeaderTest, ParsesTheStandardTablesAndRefusesWhatCannotBeWalked) {
  struct Case {
    uint8_t b[4];
    bool ok;
    int layer = 0, bitRate = 0, sampleRate = 0, channels = 0, frameLength = 0, samples = 0;
  };
  const std::vector<Case> cases = {
      {{0xFF, 0xFB, 0x90, 0x64}, true, 3, 128, 44100, 2, 417, 1152},  // MPEG-1 layer III
      {{0xFF, 0xFB, 0x92, 0xC4}, true, 3, 128, 44100, 1, 418, 1152},  // padded, mono
      {{0xFF, 0xF3, 0x84, 0x44}, true, 3, 64, 24000, 2, 192, 576},    // MPEG-2 layer III
      {{0xFF, 0xFD, 0x94, 0x00}, true, 2, 160, 48000, 2, 480, 1152},  // layer II
      {{0xFF, 0xFF, 0x98, 0x00}, true, 1, 288, 32000, 2, 432, 384},   // layer I
      {{0xFF, 0xE3, 0x90, 0x64}, false},                               // MPEG-2.5
      {{0xFF, 0xF9, 0x90, 0x64}, false},                               // layer field 00
      {{0xFF, 0xFB, 0xF0, 0x64}, false},                               // bit rate 15
      {{0xFF, 0xFB, 0x9C, 0x64}, false},                               // sample rate 3
      {{0xFF, 0xFB, 0x00, 0x64}, false},                               // free format
      {{0xFE, 0xFB, 0x90, 0x64}, false},                               // no sync
  };
  for (const Case& c : cases) {
    gamelib::Mp3FrameHeader h;
    const bool ok = gamelib::ParseMp3FrameHeader(c.b, &h);
    const std::string what = std::to_string(c.b[1]) + "/" + std::to_string(c.b[2]);
    ASSERT_EQ(c.ok, ok) << what;
    if (!ok) continue;
    EXPECT_EQ(c.layer, h.layer) << what;
    EXPECT_EQ(c.bitRate, h.bitRate) << what;
    EXPECT_EQ(c.sampleRate, h.sampleRate) << what;
    EXPECT_EQ(c.channels, h.channels) << what;
    EXPECT_EQ(c.frameLength, h.frameLength) << what;
    EXPECT_EQ(c.samples, h.samplesPerFrame) << what;
  }
}

// Bytes with MPEG-1 layer III headers (128 kbit/s, 44.1 kHz: 417 bytes a
// frame) at `first` and at each place the one before points to; the other
// bytes are quiet samples that hold no sync.
Bytes WithFrames(size_t size, size_t first, int frames) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i % 97);
  for (int k = 0; k < frames; ++k) {
    const size_t at = first + 417 * static_cast<size_t>(k);
    const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
    std::memcpy(&b[at], header, 4);
  }
  return b;
}

gamelib::Mp3FrameWalk Walk(const Bytes& b) {
  gamelib::MemoryStreamData memory;
  const gamelib::Stream stream = gamelib::OpenMemoryStream(memory, b.data(), b.size());
  return gamelib::WalkMp3Frames(stream, 0, static_cast<int64_t>(b.size()));
}

TEST(Mp3WalkTest, AStreamFoundBySearchingCountsOnlyFromARunOfFrames) {
  struct Case {
    const char* name;
    Bytes bytes;
    int64_t first;  // -1: no stream
    int frames = 0;
  };
  const std::vector<Case> cases = {
      {"three after other bytes", WithFrames(6000, 301, 3), -1},
      {"four after other bytes", WithFrames(6000, 301, 4), 301, 4},
      {"two at the very start, then the end", WithFrames(834, 0, 2), 0, 2},
      {"one just before the end", WithFrames(900, 483, 1), -1},
      {"two after other bytes, ending the file", WithFrames(1134, 300, 2), -1},
  };
  for (const Case& c : cases) {
    const gamelib::Mp3FrameWalk walk = Walk(c.bytes);
    EXPECT_EQ(c.first, walk.first) << c.name;
    if (c.first >= 0) {
      EXPECT_EQ(int64_t{1152} * c.frames, walk.samples) << c.name;
    }
  }
}

// Other containers whose bytes hold a long run of frame-like patterns.
TEST_F(WaveLayoutTest, Mp3ProbeTakesNoOtherContainer) {
  const Bytes frames = WithFrames(8000, 301, 12);
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
  const std::vector<std::pair<const char*, Bytes>> heads = {
      {"RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'J', 'U', 'N', 'K'}},
      {"OggS", {'O', 'g', 'g', 'S', 0, 2}},
      {"PNG", png},
      {"JPEG", jpeg},
      {"BMP", {'B', 'M'}},
      {"DDS", {'D', 'D', 'S', ' '}},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a'}},
      {"none", {}}};
  for (const auto& [name, head] : heads) {
    Bytes file = frames;
    std::copy(head.begin(), head.end(), file.begin());
    gamelib::MemoryStreamData memory;
    gamelib::SoundDecoder decoder;
    decoder.stream = gamelib::OpenMemoryStream(memory, file.data(), file.size());
    const bool taken = gamelib::ProbeMp3(&decoder);
    if (taken) gamelib::ReleaseConversion(&decoder);
    EXPECT_EQ(std::string(name) == "none", taken) << name;
  }
}

}  // namespace
