// Files whose headers claim lengths they do not hold, and files that hold
// more than their audio: the sound is what the file really contains.
#include <algorithm>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "sound/sound_decoder.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

class FileClaimsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (const char* tool : {"sox", "lame", "oggenc"}) {
      NEED_TOOL(tool);
    }
    ASSERT_TRUE(Shell("sox -n -r 44100 -c 2 -b 16 src.wav synth 0.5 sine 440 sine 1250 vol 0.5"));
  }

  // The PCM a load gives, or nothing when it fails.
  Bytes Pcm(const Bytes& file, const std::string& name) {
    const int h = LoadBytes(file, 1, name);
    if (h == -1) return {};
    return Bytes(Record(h).pcmData, Record(h).pcmData + Record(h).pcmLength);
  }

  // A 128 kbit/s stereo MP3 without tags, as a list of its frames' offsets.
  Bytes PlainMp3(std::vector<size_t>* frames) {
    EXPECT_TRUE(Shell("lame --quiet -b 128 -t src.wav plain.mp3"));
    const Bytes mp3 = ReadFile(Path("plain.mp3"));
    for (size_t at = 0; at + 4 <= mp3.size();) {
      gamelib::Mp3FrameHeader h;
      if (!gamelib::ParseMp3FrameHeader(&mp3[at], &h)) break;
      frames->push_back(at);
      at += static_cast<size_t>(h.frameLength);
    }
    return mp3;
  }
};

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected.
uint32_t OggCrc(const uint8_t* p, size_t n) {
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= static_cast<uint32_t>(p[i]) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The file with its last page's granule position (the stream's length in
// samples) replaced and the page's checksum made right again.
Bytes WithLastGranule(Bytes ogg, uint64_t granule) {
  size_t last = 0;
  for (size_t i = 0; i + 4 <= ogg.size(); ++i) {
    if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S') last = i;
  }
  for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<uint8_t>(granule >> (8 * i));
  for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = 0;
  const uint32_t crc = OggCrc(&ogg[last], ogg.size() - last);
  for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return ogg;
}

TEST_F(FileClaimsTest, OggLengthClaimsBeyondTheFileGiveTheSamplesItHolds) {
  // Long enough for more than one audio page: the first one's position fixes
  // where the stream starts, the last one's claims where it ends.
  ASSERT_TRUE(Shell("sox -n -r 44100 -c 2 -b 16 long.wav synth 3 sine 440 sine 1250 vol 0.5"));
  ASSERT_TRUE(Shell("oggenc -Q -q 2 -o music.ogg long.wav"));
  const Bytes ogg = ReadFile(Path("music.ogg"));
  const Bytes reference = Pcm(ogg, "music.ogg");
  ASSERT_FALSE(reference.empty());
  for (const uint64_t claim : {uint64_t{1} << 62, uint64_t{1} << 31, uint64_t{1} << 40}) {
    // Without the true length the last packet is not trimmed: at most one
    // block (2048 samples) more, the rest the same.
    const Bytes pcm = Pcm(WithLastGranule(ogg, claim), "claim.ogg");
    ASSERT_GE(pcm.size(), reference.size()) << "claim of " << claim << " samples";
    EXPECT_LE(pcm.size(), reference.size() + 2048 * 4) << "claim of " << claim << " samples";
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), pcm.begin())) << "claim of " << claim << " samples";
  }
}

// An APE tag with cover art after the audio: its binary holds bytes that
// look like frame syncs but are no frame headers.
Bytes ApeTagWithCover() {
  Bytes value = {'c', '.', 'j', 'p', 'g', 0, 0xFF, 0xD8, 0xFF, 0xF1, 0x00, 0x00, 0xFF, 0xFB, 0x90, 0x64};
  for (int i = 0; i < 600; ++i) value.push_back(static_cast<uint8_t>(i * 37));
  const std::string key = "Cover Art (Front)";
  Bytes item;
  PutU32(item, static_cast<uint32_t>(value.size()));
  PutU32(item, 2);  // binary
  item.insert(item.end(), key.begin(), key.end());
  item.push_back(0);
  item.insert(item.end(), value.begin(), value.end());
  auto frame = [&](uint32_t flags) {
    Bytes f = {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'};
    PutU32(f, 2000);
    PutU32(f, static_cast<uint32_t>(item.size() + 32));
    PutU32(f, 1);
    PutU32(f, flags);
    f.resize(f.size() + 8, 0);
    return f;
  };
  Bytes tag = frame(0xA0000000u);  // the header
  tag.insert(tag.end(), item.begin(), item.end());
  const Bytes footer = frame(0x80000000u);
  tag.insert(tag.end(), footer.begin(), footer.end());
  return tag;
}

TEST_F(FileClaimsTest, Mp3WithATagAfterTheAudioOrADamagedFrameLoads) {
  std::vector<size_t> frames;
  const Bytes plain = PlainMp3(&frames);
  ASSERT_GT(frames.size(), 12u);
  const Bytes reference = Pcm(plain, "plain.mp3");
  ASSERT_EQ(reference.size(), frames.size() * 1152 * 4);

  Bytes tagged = plain;
  const Bytes ape = ApeTagWithCover();
  tagged.insert(tagged.end(), ape.begin(), ape.end());
  EXPECT_TRUE(reference == Pcm(tagged, "tagged.mp3")) << "the APE tag is not audio";

  Bytes damaged = plain;
  damaged[frames[10] + 1] = 0xF0;  // a sync whose layer field is 00
  const Bytes pcm = Pcm(damaged, "damaged.mp3");
  EXPECT_EQ(pcm.size(), reference.size() - 1152 * 4) << "every frame but the damaged one";

  Bytes freeFormat;  // bit-rate index 0: no length to walk by
  for (int i = 0; i < 500; ++i) freeFormat.insert(freeFormat.end(), {0xFF, 0xFB, 0x00, 0x44});
  ClearLog();
  EXPECT_EQ(LoadBytes(freeFormat, 1, "free.mp3"), -1);
  EXPECT_NE(Log().find("音声ファイルのＰＣＭへの変換に失敗しました"_sjis), std::string::npos) << Log();
}

// 120000 frames of MPEG-2 layer III at 8 kbit/s (24 bytes, 576 stereo samples
// each): a 2.9 MB file that decodes to more PCM than a sound may hold.
TEST_F(FileClaimsTest, SoundsBeyondTheBudgetFailWithTheMemoryLine) {
  Bytes frames;
  for (int i = 0; i < 120000; ++i) {
    frames.insert(frames.end(), {0xFF, 0xF3, 0x14, 0x00});
    frames.resize(frames.size() + 20, 0);
  }
  ASSERT_GT(120000LL * 576 * 4, gamelib::kSoundPcmBudget);
  ClearLog();
  EXPECT_EQ(LoadBytes(frames, 1, "long.mp3"), -1);
  EXPECT_EQ("音声ファイルを格納するメモリ領域の確保に失敗しました"_sjis
            "右記の音声ファイルのロードに失敗しました_2：long.mp3\r\n"_sjis,
            Log());
}

// MPEG audio inside WAVE with the average byte rate an encoder wrote: the real
// one, 0 (variable bit rate) or one far too small.
TEST_F(FileClaimsTest, Mp3InsideWaveIsMeasuredByItsFrames) {
  std::vector<size_t> frames;
  const Bytes plain = PlainMp3(&frames);
  const Bytes reference = Pcm(plain, "plain.mp3");
  ASSERT_FALSE(reference.empty());
  for (const uint32_t rate : {16000u, 0u, 1u}) {
    Bytes fmt;
    PutU16(fmt, 0x55);
    PutU16(fmt, 2);
    PutU32(fmt, 44100);
    PutU32(fmt, rate);
    PutU16(fmt, 1);
    PutU16(fmt, 0);
    PutU16(fmt, 12);
    PutU16(fmt, 1);       // ID
    PutU32(fmt, 0);       // flags
    PutU16(fmt, 418);     // block size
    PutU16(fmt, 1);       // frames per block
    PutU16(fmt, 1393);    // codec delay
    Bytes chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "fact", {0, 0, 0, 0});
    PutChunk(chunks, "data", plain);
    const Bytes pcm = Pcm(Riff(chunks), "wrapped.wav");
    EXPECT_EQ(reference.size(), pcm.size()) << "average byte rate " << rate;
    EXPECT_TRUE(reference == pcm) << "average byte rate " << rate;
  }
}

}  // namespace
