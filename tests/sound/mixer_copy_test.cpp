// The copy of a sound that the mixer converts to its output rate: what it may
// cost, and the sounds far below ordinary rates that it refuses.
#include <cmath>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

class MixerCopyTest : public SoundTest {};

// A slow wave in 8-bit samples (PCM, or A-law bytes: any byte is a sample).
Bytes Wave8(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(128 + 100 * std::sin(static_cast<double>(i) * 0.3));
  return b;
}

TEST_F(MixerCopyTest, AHundredHertzFileIsRefusedBeforeItsCopyIsMade) {
  // 176,444 bytes: 29 minutes at 100 Hz, which at 44.1 kHz would be 311 MB
  // of converted samples (and the A-law twin, decoded to 16 bits, as much).
  const Bytes samples = Wave8(176400);
  struct Case {
    const char* name;
    Bytes fmt;
  };
  const std::vector<Case> cases = {{"pcm100.wav", PcmFmt(1, 100, 8)}, {"alaw100.wav", FormatRecord(6, 1, 100, 1, 8)}};
  for (const Case& c : cases) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", c.fmt);
    PutChunk(chunks, "data", samples);
    const Bytes file = Riff(chunks);
    if (c.fmt.size() == 16) {
      ASSERT_EQ(176444u, file.size());
    }
    ClearLog();
    EXPECT_EQ(-1, LoadBytes(file, 3, c.name)) << c.name;
    EXPECT_EQ("DirectSoundBuffer の作成に失敗しました右記の音声ファイルのロードに失敗しました_2："_sjis +
                  c.name + "\r\n",
              Log());
    EXPECT_EQ(1, Fake().LiveBuffers()) << "only the silent buffer";
  }
}

TEST_F(MixerCopyTest, TheCopyMayGrowWithTheSoundButNotOutOfProportion) {
  struct Case {
    platform::PcmFormat format;
    uint32_t bytes;
    bool made;
  };
  const std::vector<Case> cases = {
      {{1, 100, 8}, 9000, true},            // 15.9 MB: within the 16 MiB every sound may have
      {{1, 100, 8}, 10000, false},          // 17.6 MB, 1764 times its size
      {{1, 8000, 8}, 2000000, true},        // 44 MB, 22 times: an ordinary rate, any length
      {{2, 22050, 16}, 4000000, true},      // 4 times
      {{1, 4000, 16}, 2000000, true},       // 22 times
      {{1, 2000, 16}, 2000000, false},      // 44 times
      {{2, 44100, 16}, 150u << 20, false},  // 300 MiB: 15 minutes, more than a buffer may hold
  };
  for (const Case& c : cases) {
    const platform::AudioBufferId id = Fake().CreateBuffer(c.format, c.bytes, platform::kBufferStatic);
    EXPECT_EQ(c.made, id >= 0) << c.format.sampleRate << " Hz, " << c.format.bitsPerSample << " bits, " << c.bytes
                               << " bytes";
    if (id >= 0) Fake().Release(id);
  }
}

TEST_F(MixerCopyTest, ASoundFarBelowTheOutputRateStillPlaysWhole) {
  // 30 s at 100 Hz: 1.3 million output frames, a slow wave heard to its end.
  const int h = LoadBytes(PcmWave(1, 100, 8, Wave8(3000)), 1, "slow.wav");
  ASSERT_NE(-1, h);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  Fake().AdvanceMs(29900);
  const std::vector<int16_t> end = Samples16(Fake().heard);
  ASSERT_GT(end.size(), 2000u);
  int loudest = 0;
  for (size_t i = end.size() - 2000; i < end.size(); ++i) loudest = std::max(loudest, std::abs(int{end[i]}));
  EXPECT_GT(loudest, 1000) << "the last frames are heard";
  Fake().heard.clear();
  Fake().AdvanceMs(200);
  EXPECT_EQ(0, IsSoundPlaying(h));
}

}  // namespace
