// The WAVE chunk walk and the MP3 frame header, on small hand-made files that
// show each rule: where fmt must stand, short fmt bodies, pad bytes, missing
// or lying data chunks.
#include <cstring>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "sound/sound_decoder.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

const std::string kNotConverted =
    "音声ファイルのＰＣＭへの変換に失敗しました右記の音声ファイルのロードに失敗しました_2：s.wav\r\n";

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
    cases.push_back({"fmt not first", Riff(c), false, 0, 0});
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

}  // namespace
