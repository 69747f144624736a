// Playing, stopping, querying and the volume of sound handles, checked by what
// the fake device's mixer would have let the player hear.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "core/runtime.h"
#include "mixer/mixing_audio.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

// At 16-bit stereo a frame is 4 bytes, so a play cursor after n frames reads n * 4 bytes.
constexpr int kFrames = 4410;  // 100 ms at the output rate: no resampling

// Helpers that read each device buffer of a handle straight from the fake, through the buffer list
// in the handle's record.
class PlaybackTest : public SoundTest {
 protected:
  // A stereo ramp at the output's own format, so what is heard is the ramp itself.
  int LoadRamp(int buffers) { return LoadBytes(PcmWave(2, 44100, 16, Ramp16(kFrames, 2)), buffers); }

  // Play position in bytes, not frames: 300 frames played read as 1200.
  uint32_t Cursor(int h, int buffer) {
    uint32_t bytes = 0;
    Fake().PlayCursor(Record(h).buffers[buffer], &bytes);
    return bytes;
  }
  // Only the playing bit counts here, so a looping buffer also reads as playing.
  bool BufferPlaying(int h, int buffer) {
    uint32_t status = 0;
    Fake().Status(Record(h).buffers[buffer], &status);
    return status & platform::kStatusPlaying;
  }
  // All status flags, so a test can require playing and looping together and nothing else.
  uint32_t BufferStatus(int h, int buffer) {
    uint32_t status = 0;
    Fake().Status(Record(h).buffers[buffer], &status);
    return status;
  }
  // Samples are interleaved left then right, so frame i's left sample is at index 2 * i.
  std::vector<int16_t> Heard() { return Samples16(Fake().heard); }
};

TEST_F(PlaybackTest, PlaysTakeTheBuffersInTurnAndTheFourthRestartsTheFirstOne) {
  const int h = LoadRamp(3);
  ASSERT_NE(-1, h);
  // With three buffers the first play takes buffer 1, not 0. The turn then goes 2, 0, and back to
  // 1.
  const std::vector<int> expected = {1, 2, 0, 1};
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
    EXPECT_EQ(expected[i], Record(h).currentBuffer) << "play " << i + 1;
    Fake().Advance(100);
  }
  EXPECT_TRUE(BufferPlaying(h, 0) && BufferPlaying(h, 1) && BufferPlaying(h, 2));
  // Buffer 1 restarted at the fourth play and ran one Advance(100), so 400 bytes. Buffer 0 started
  // at the third play and ran two, so 800 bytes.
  EXPECT_EQ(100u * 4, Cursor(h, 1)) << "the fourth play started buffer 1 again from the top";
  EXPECT_EQ(200u * 4, Cursor(h, 0));
}

TEST_F(PlaybackTest, RestartFlagZeroLeavesAPlayingBufferAloneButStillAdvances) {
  const int h = LoadRamp(1);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  Fake().Advance(300);
  // Flag 0 on a playing buffer neither restarts it nor rewinds it.
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 0));
  EXPECT_TRUE(BufferPlaying(h, 0));
  EXPECT_EQ(300u * 4, Cursor(h, 0)) << "a playing buffer is not restarted";

  const int three = LoadRamp(3);
  ASSERT_EQ(0, PlaySoundHandle(three, 3, 1));  // buffer 1, looping
  ASSERT_EQ(0, PlaySoundHandle(three, 1, 1));  // buffer 2
  ASSERT_EQ(0, PlaySoundHandle(three, 1, 1));  // buffer 0
  Fake().Advance(50);
  // The turn returns to buffer 1, which still loops from play type 3. Flag 0 leaves its 50 frames
  // and its looping flag as they were.
  ASSERT_EQ(0, PlaySoundHandle(three, 1, 0));  // buffer 1 again, still playing
  EXPECT_EQ(1, Record(three).currentBuffer);
  EXPECT_EQ(50u * 4, Cursor(three, 1));
  EXPECT_EQ(platform::kStatusPlaying | platform::kStatusLooping, BufferStatus(three, 1)) << "left looping";
}

TEST_F(PlaybackTest, OneBufferResumesAfterAStopWithFlagZeroAndRestartsWithFlagOne) {
  const int h = LoadRamp(1);
  struct Case {
    int fromTop;
    uint32_t cursorAfterPlay;
  };
  // Flags 0 and 2 both resume at the stopped position, 500 frames or 2000 bytes. Only flag 1
  // rewinds to 0.
  for (const Case c : {Case{0, 500u * 4}, Case{2, 500u * 4}, Case{1, 0}}) {
    ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
    Fake().Advance(500);
    ASSERT_EQ(0, StopSoundHandle(h));
    EXPECT_EQ(0, IsSoundPlaying(h));
    EXPECT_EQ(500u * 4, Cursor(h, 0)) << "a stop keeps the position";
    ASSERT_EQ(0, PlaySoundHandle(h, 1, c.fromTop));
    EXPECT_EQ(c.cursorAfterPlay, Cursor(h, 0)) << "restart flag " << c.fromTop;
    EXPECT_EQ(1, IsSoundPlaying(h));
    // What is heard next continues from there.
    Fake().heard.clear();
    Fake().Advance(10);
    // The ramp holds 100 + 3 * frame, so a cursor of 2000 bytes (frame 500) is heard first as
    // 1600, and a cursor of 0 as 100.
    const int16_t expected = static_cast<int16_t>(100 + 3 * (c.cursorAfterPlay / 4));
    EXPECT_EQ(expected, Heard()[0]) << "restart flag " << c.fromTop;
    StopSoundHandle(h);
  }
}

// With several buffers a restart flag other than 1 starts the next buffer
// where the buffer of the play before it stands, not where that buffer itself
// stopped.
TEST_F(PlaybackTest, FlagsOtherThanOneStartTheNextBufferWhereThePreviousPlayStands) {
  for (int fromTop : {0, 2}) {
    const int h = LoadRamp(2);
    ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));  // buffer 1
    Fake().Advance(300);
    // Buffer 0 starts at 1200 bytes, the 300 frames buffer 1 has played, although buffer 0 itself
    // never played.
    ASSERT_EQ(0, PlaySoundHandle(h, 1, fromTop));  // buffer 0, never played
    EXPECT_EQ(0, Record(h).currentBuffer);
    EXPECT_EQ(300u * 4, Cursor(h, 0)) << "restart flag " << fromTop;
    EXPECT_TRUE(BufferPlaying(h, 0) && BufferPlaying(h, 1)) << "restart flag " << fromTop;
  }
}

TEST_F(PlaybackTest, OnlyPlayTypeThreeLoops) {
  const int h = LoadRamp(1);
  struct Case {
    int playType;
    bool loops;
  };
  // Play types 1, 2 and 7 each play once. Advancing 10 frames past the end shows only type 3 still
  // going.
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{7, false}}) {
    ASSERT_EQ(0, PlaySoundHandle(h, c.playType, 1));
    EXPECT_EQ(c.loops, (BufferStatus(h, 0) & platform::kStatusLooping) != 0) << "type " << c.playType;
    Fake().Advance(kFrames + 10);
    EXPECT_EQ(c.loops ? 1 : 0, IsSoundPlaying(h)) << "type " << c.playType;
    StopSoundHandle(h);
  }
}

TEST_F(PlaybackTest, OnceStartedSoundIsHeardWholeAndEnds) {
  const int h = LoadRamp(2);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  Fake().Advance(1000);
  // The second play takes buffer 0 from the top while buffer 1 stands at frame 1000. The two are
  // heard summed.
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));  // overlaps the first
  Fake().heard.clear();
  Fake().Advance(kFrames - 1000);
  EXPECT_EQ(1, IsSoundPlaying(h)) << "the second play is still running";
  const std::vector<int16_t> heard = Heard();
  // First play at frame 1000 + i, second at frame i, summed.
  for (int i : {0, 1, 17, 2000}) {
    // At frame 17, for example, this is (100 + 3051) + (100 + 51) = 3302.
    const int expected = (100 + 3 * (1000 + i)) + (100 + 3 * i);
    EXPECT_EQ(expected, heard[static_cast<size_t>(i) * 2]) << "frame " << i;
  }
  // Each buffer has now run kFrames in all (1000 + 3410 + 1000 for the first, 3410 + 1000 for the
  // second), so both have ended.
  Fake().Advance(1000);
  EXPECT_EQ(0, IsSoundPlaying(h));
  Fake().heard.clear();
  Fake().Advance(100);
  for (int16_t s : Heard()) ASSERT_EQ(0, s) << "nothing is heard once both have ended";
}

TEST_F(PlaybackTest, WaitingPlayReturnsOnceTheSoundIsHeardWholeOrTheProgramEnds) {
  const int h = LoadRamp(1);
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeWait, 1));
  EXPECT_EQ(0, IsSoundPlaying(h));
  const std::vector<int16_t> heard = Heard();
  ASSERT_GE(heard.size(), kFrames * 2u);
  // 44 frames is one millisecond at 44100 Hz, rounded down from 44.1.
  EXPECT_LE(heard.size(), (kFrames + 44) * 2u) << "the wait ends within a millisecond of the sound";
  for (int i : {0, 1, kFrames - 1}) EXPECT_EQ(100 + 3 * i, heard[static_cast<size_t>(i) * 2]) << "frame " << i;

  // With the end flag set, the wait returns at once. The sound still plays and nothing has been
  // mixed. The flag is cleared after, so later waits in this process are not cut short.
  gamelib::Runtime().endFlag = 1;
  Fake().heard.clear();
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeWait, 1));
  EXPECT_EQ(1, IsSoundPlaying(h)) << "an ending program waits no longer";
  EXPECT_TRUE(Fake().heard.empty());
  gamelib::Runtime().endFlag = 0;
}

TEST_F(PlaybackTest, LoudSoundsSaturateInsteadOfWrappingAround) {
  Bytes loud;
  // Two buffers each play +30000 and -30000. Summed they reach 60000 and -60000, past the int16
  // range, so the output must clamp to 32767 and -32768.
  for (int i = 0; i < 1000; ++i) PutU16(loud, 30000), PutU16(loud, static_cast<uint16_t>(-30000));
  const int h = LoadBytes(PcmWave(2, 44100, 16, loud), 2);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  Fake().heard.clear();
  Fake().Advance(10);
  EXPECT_EQ(32767, Heard()[0]);
  EXPECT_EQ(-32768, Heard()[1]);
}

// Every sample of the 16-bit stereo output is the mix clamped and rounded to
// the nearest integer (halves to even), wherever it falls in the buffer: at
// volumes that leave fractions, with sample counts that are not a multiple
// of the eight converted at once.
TEST_F(PlaybackTest, EveryOutputSampleIsTheMixRoundedToTheNearest) {
  Bytes varied;
  std::vector<int16_t> source;
  uint32_t seed = 7;
  for (int i = 0; i < 2 * 1000; ++i) {
    // A fixed-seed linear congruential generator gives the same varied samples on every run. Its
    // top 16 bits become each sample.
    seed = seed * 1103515245u + 12345u;
    source.push_back(static_cast<int16_t>(seed >> 16));
    PutU16(varied, static_cast<uint16_t>(source.back()));
  }
  const int h = LoadBytes(PcmWave(2, 44100, 16, varied), 2);
  for (int volume : {200, 64, 1}) {
    SCOPED_TRACE(volume);
    // The expected gain comes from the mixer's own conversion, so the test compares against the
    // same float gain the mix uses.
    const float gain = platform::MixingAudio::GainOf(gamelib::SoundVolumeToHundredthsDb(volume));
    ASSERT_EQ(0, SetSoundVolume(volume, h));
    ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
    Fake().heard.clear();
    Fake().Advance(13);
    // Neither 13 nor 987 is a multiple of eight, so the conversion meets a split remainder
    // part-way through the buffer.
    Fake().Advance(987);
    const std::vector<int16_t> heard = Heard();
    ASSERT_EQ(source.size(), heard.size());
    for (size_t i = 0; i < source.size(); ++i) {
      const float mixed = std::clamp(static_cast<float>(source[i]) * gain, -32768.0f, 32767.0f);
      // Under the default rounding mode lrint rounds halves to even, the rounding the output is
      // required to use.
      ASSERT_EQ(std::lrint(mixed), heard[i]) << "sample " << i << " mixed to " << mixed;
    }
    StopSoundHandle(h);
  }
}

TEST_F(PlaybackTest, VolumeTableAndItsEffectOnWhatIsHeard) {
  const struct {
    int volume, hundredthsDb;
  } table[] = {{255, 0}, {254, -1},     {200, -105}, {128, -299}, {64, -600},
               {1, -2406}, {0, -10000}, {300, 0},    {-5, -10000}};
  for (const auto& row : table) {
    EXPECT_EQ(row.hundredthsDb, gamelib::SoundVolumeToHundredthsDb(row.volume)) << "volume " << row.volume;
  }
  Bytes level;
  for (int i = 0; i < 2000; ++i) PutU16(level, 20000), PutU16(level, 20000);
  const int h = LoadBytes(PcmWave(2, 44100, 16, level), 2);
  const struct {
    int volume, heard;
  } effects[] = {{300, 20000}, {64, 10024}, {-5, 0}};
  for (const auto& e : effects) {
    ASSERT_EQ(0, SetSoundVolume(e.volume, h));
    ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));  // the volume stays on for later plays
    Fake().heard.clear();
    Fake().Advance(10);
    EXPECT_NEAR(e.heard, Heard()[0], 1) << "volume " << e.volume;
    StopSoundHandle(h);
  }
}

TEST_F(PlaybackTest, ResamplesBuffersOfAnyRateAndWidthToTheOutput) {
  // 8-bit mono at half the output rate: a 441 Hz tone lasts twice as many
  // output frames, every output frame on the tone's curve, on both channels.
  Bytes eight;
  // Unsigned 8-bit centred on 128, with a period of 50 source frames. At 22050 Hz that is 441 Hz.
  // 2205 frames last 0.1 s, which is 4410 output frames.
  for (int i = 0; i < 2205; ++i) eight.push_back(static_cast<uint8_t>(std::lrint(128 + 100 * std::sin(2 * M_PI * i / 50))));
  const int h = LoadBytes(PcmWave(1, 22050, 8, eight), 1);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  Fake().heard.clear();
  Fake().Advance(4409);
  // The sound ends exactly on its 4410th output frame, not one frame early.
  EXPECT_EQ(1, IsSoundPlaying(h)) << "4409 frames of 4410 heard";
  Fake().Advance(1);
  EXPECT_EQ(0, IsSoundPlaying(h));
  const std::vector<int16_t> heard = Heard();
  for (int frame : {1000, 1001, 1002, 1025, 2000, 3333}) {
    // 100 eight-bit steps widen to 100 * 256 = 25600. The period doubles to 100 output frames.
    const double expected = 25600 * std::sin(2 * M_PI * frame / 100);
    EXPECT_NEAR(expected, heard[frame * 2], 300) << "frame " << frame;  // 300: about one 8-bit step
    EXPECT_EQ(heard[frame * 2], heard[frame * 2 + 1]) << "mono is heard on both channels";
  }
}

TEST_F(PlaybackTest, StopAndQueryFailWhenTheDeviceCannotReportAStatus) {
  const int h = LoadRamp(2);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  Fake().failStatus = true;
  // With the status unreadable, stop returns -1 and the query reports 0.
  EXPECT_EQ(-1, StopSoundHandle(h));
  EXPECT_EQ(0, IsSoundPlaying(h)) << "an unreadable status counts as not playing";
  EXPECT_EQ(-1, PlaySoundHandle(h, 1, 1));
  // The failing play still moved the turn from buffer 1 to buffer 0 before the status read failed.
  EXPECT_EQ(0, Record(h).currentBuffer) << "the current buffer moved on all the same";
  Fake().failStatus = false;
  // With the status readable again, a play the device refuses also returns -1.
  Fake().failPlay = true;
  EXPECT_EQ(-1, PlaySoundHandle(h, 1, 1));
}

}  // namespace
