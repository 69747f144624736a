// Pan and speed of a sound handle, checked in what the fake device's mixer
// lets one hear (44100 Hz stereo): the power of each channel, the length of a
// play and the pitch by the tone's zero crossings.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

constexpr int kToneRate = 22050;
constexpr int kToneFrames = 11025;  // half a second: 22050 frames of the output
constexpr double kToneHz = 441.0;
constexpr int kOutputRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A sine tone; in stereo the right channel is the left one at half level.
Bytes Tone(int frames, int channels) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    const double v = 12000.0 * std::sin(2.0 * kPi * kToneHz * i / kToneRate);
    PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    if (channels == 2) PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v / 2))));
  }
  return b;
}

struct Power {
  double left = 0, right = 0;
};

// Mean power of each channel of interleaved stereo samples.
Power PowerOf(const std::vector<int16_t>& stereo) {
  Power p;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    const double left = stereo[i], right = stereo[i + 1];
    p.left += left * left;
    p.right += right * right;
  }
  const double frames = static_cast<double>(stereo.size() / 2);
  return {p.left / frames, p.right / frames};
}

// Frames up to the last one with a sound in either channel.
size_t SoundingFrames(const std::vector<int16_t>& stereo) {
  size_t last = stereo.size();
  while (last > 0 && stereo[last - 1] == 0) --last;
  return (last + 1) / 2;
}

// Sign changes of the left channel over the first `frames` frames.
int Crossings(const std::vector<int16_t>& stereo, size_t frames) {
  int n = 0;
  for (size_t i = 1; i < frames; ++i) n += (stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0);
  return n;
}

class PanAndRateTest : public SoundTest {
 protected:
  int LoadTone(int channels = 1, int buffers = 1) {
    return LoadBytes(PcmWave(channels, kToneRate, 16, Tone(kToneFrames, channels)), buffers);
  }
  std::vector<int16_t> Hear(size_t frames) {
    Fake().heard.clear();
    Fake().Advance(frames);
    return Samples16(Fake().heard);
  }
  // What one play of the sound from the top sounds like, up to two and a half seconds.
  std::vector<int16_t> HearOnce(int h) {
    EXPECT_EQ(0, PlaySoundHandle(h, PlayTypeBackground, 1));
    return Hear(5 * 22050);
  }
};

TEST_F(PanAndRateTest, PanLowersTheFarChannelAndAddsToTheVolume) {
  struct Case {
    int pan, volume;
    double left, right;  // power as a share of the unpanned sound at full volume
  };
  const Case cases[] = {
      {0, 255, 1, 1},
      {128, 255, 127 / 255.0, 1},
      {-128, 255, 1, 127 / 255.0},
      {64, 255, 191 / 255.0, 1},
      {255, 255, 0, 1},
      {-255, 255, 1, 0},
      {1000, 255, 0, 1},   // clamped to 255
      {-1000, 255, 1, 0},  // clamped to -255
      {128, 128, 127 / 255.0 * 128 / 255.0, 128 / 255.0},
      {-64, 0, 0, 0},
  };
  const int h = LoadTone();
  const Power full = PowerOf(HearOnce(h));
  ASSERT_GT(full.left, 1e6);
  for (const Case& c : cases) {
    ASSERT_EQ(0, SetSoundVolume(c.volume, h));
    ASSERT_EQ(0, SetSoundPan(c.pan, h));
    const Power p = PowerOf(HearOnce(h));
    EXPECT_NEAR(c.left, p.left / full.left, 0.01) << "pan " << c.pan << ", volume " << c.volume;
    EXPECT_NEAR(c.right, p.right / full.right, 0.01) << "pan " << c.pan << ", volume " << c.volume;
    if (c.left == 0) {
      EXPECT_EQ(0, p.left) << "pan " << c.pan;
    }
    if (c.right == 0) {
      EXPECT_EQ(0, p.right) << "pan " << c.pan;
    }
  }
  ASSERT_EQ(0, SetSoundVolume(255, h));
  ASSERT_EQ(0, SetSoundPan(0, h));
  const std::vector<int16_t> centred = HearOnce(h);
  const int fresh = LoadTone();
  EXPECT_EQ(HearOnce(fresh), centred) << "pan 0 again sounds as a sound never panned";
}

TEST_F(PanAndRateTest, PanReachesEveryBufferAtOnceAndKeepsAStereoSoundsChannels) {
  const int h = LoadTone(2, 2);
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeLoop, 1));
  const Power before = PowerOf(Hear(4410));
  ASSERT_NEAR(before.right / before.left, 0.25, 0.01) << "the right channel is at half level";
  ASSERT_EQ(0, SetSoundPan(-255, h));
  const Power playing = PowerOf(Hear(4410));
  EXPECT_EQ(0, playing.right) << "the playing buffer is panned at once";
  EXPECT_NEAR(before.left, playing.left, before.left * 0.01) << "the left channel stays as it was";
  ASSERT_EQ(0, StopSoundHandle(h));
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeBackground, 1));  // the other buffer
  EXPECT_EQ(0, PowerOf(Hear(4410)).right) << "the buffer not playing took the pan too";
}

TEST_F(PanAndRateTest, RateChangesLengthAndPitchTogether) {
  struct Case {
    double rate, speed;  // speed: what the rate is taken as
  };
  const Case cases[] = {{1.0, 1.0}, {2.0, 2.0}, {0.5, 0.5},  {4.0, 4.0},
                        {1.5, 1.5}, {8.0, 4.0}, {0.1, 0.25}, {std::numeric_limits<double>::infinity(), 4.0}};
  for (const Case& c : cases) {
    const int h = LoadTone();
    ASSERT_EQ(0, SetSoundRate(c.rate, h)) << c.rate;
    const std::vector<int16_t> heard = HearOnce(h);
    EXPECT_EQ(0, IsSoundPlaying(h)) << c.rate;
    // The sound plays at a whole number of samples a second.
    const double frames = double{kToneFrames} * kOutputRate / static_cast<double>(std::lround(kToneRate * c.speed));
    EXPECT_NEAR(frames, static_cast<double>(SoundingFrames(heard)), 2.0) << "length at rate " << c.rate;
    // Two crossings a cycle: 441 Hz at its own speed.
    const size_t counted = static_cast<size_t>(frames) - 8;
    const double expected = 2.0 * kToneHz * c.speed * static_cast<double>(counted) / kOutputRate;
    EXPECT_NEAR(expected, Crossings(heard, counted), 2.0) << "pitch at rate " << c.rate;
    DeleteSound(h);
  }
}

TEST_F(PanAndRateTest, PlayingSoundGoesOnFromTheSamePlaceAtTheNewRate) {
  const int h = LoadTone(1, 2);
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeBackground, 1));
  Fake().Advance(8000);
  uint32_t cursor = 0;
  Fake().PlayCursor(Record(h).buffers[1], &cursor);
  ASSERT_EQ(4000u * 2, cursor);
  ASSERT_EQ(0, SetSoundRate(2.0, h));
  uint32_t after = 0;
  Fake().PlayCursor(Record(h).buffers[1], &after);
  EXPECT_EQ(cursor, after);
  EXPECT_NEAR((22050 - 8000) / 2.0, static_cast<double>(SoundingFrames(Hear(22050))), 2.0)
      << "the rest plays in half the time";
  // The other buffer plays the whole sound at the new rate.
  EXPECT_NEAR(22050 / 2.0, static_cast<double>(SoundingFrames(HearOnce(h))), 2.0);
  // Back at 1.0 the sound is as loaded.
  ASSERT_EQ(0, SetSoundRate(1.0, h));
  const std::vector<int16_t> again = HearOnce(h);
  EXPECT_EQ(HearOnce(LoadTone()), again);
}

TEST_F(PanAndRateTest, RateHoldsWhenTheOutputRateChanges) {
  const int h = LoadTone();
  ASSERT_EQ(0, SetSoundRate(2.0, h));
  ASSERT_TRUE(Fake().SetPrimaryFormat({2, 22050, 16}));
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeBackground, 1));
  const std::vector<int16_t> heard = Hear(22050);
  // Half a second of the tone at twice its speed: 5513 frames of the new output, 882 Hz.
  EXPECT_NEAR(kToneFrames / 2.0, static_cast<double>(SoundingFrames(heard)), 2.0);
  EXPECT_NEAR(2.0 * 882 * 5500 / 22050, Crossings(heard, 5500), 2.0);
}

TEST_F(PanAndRateTest, RefusedRatesLeaveTheRateAsItWas) {
  const int h = LoadTone();
  ASSERT_EQ(0, SetSoundRate(2.0, h));
  for (double rate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(-1, SetSoundRate(rate, h)) << rate;
  }
  EXPECT_NEAR(22050 / 2.0, static_cast<double>(SoundingFrames(HearOnce(h))), 2.0);
  // A long 8 kHz sound four times slower would take more than its copy may.
  Bytes quiet(200000, 0x90);
  const int slow = LoadBytes(PcmWave(1, 8000, 8, quiet), 1, "long.wav");
  ASSERT_NE(-1, slow);
  ClearLog();
  EXPECT_EQ(-1, SetSoundRate(0.25, slow));
  EXPECT_NE(std::string::npos, Log().find("この再生速度の音声を格納するメモリ領域がありません"_sjis)) << Log();
  EXPECT_EQ(0, SetSoundRate(0.5, slow)) << "a rate whose copy fits is taken";
}

TEST_F(PanAndRateTest, MixIsTheSameWhateverTheDeviceTakesAtATime) {
  auto run = [this](size_t step) {
    const int h = LoadTone(2, 2);
    SetSoundPan(-100, h);
    SetSoundRate(1.75, h);
    PlaySoundHandle(h, PlayTypeLoop, 1);
    Fake().heard.clear();
    for (size_t done = 0; done < 30000; done += step) Fake().Advance(step);
    SetSoundRate(0.8, h);
    SetSoundPan(200, h);
    for (size_t done = 0; done < 30000; done += step) Fake().Advance(step);
    DeleteSound(h);
    return Fake().heard;
  };
  EXPECT_EQ(run(750), run(30000)) << "a little at a time or all at once";
}

}  // namespace
