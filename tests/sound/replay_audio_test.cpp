// The sound of a replay, mixed against the frame clock into a WAVE file: a
// play that waits for its sound's end returns, and the file holds the sound
// whole where it plays live, the frames after it that much later; streamed
// music is read as the frames are rendered.
#include <memory>
#include <vector>

#include "gamelib/gamelib.h"
#include "replay/replay_audio.h"
#include "replay/replay_session.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

constexpr size_t kFrame = 735;             // output frames of one frame of the clock at 44100 Hz
constexpr size_t kBoom = 13000;            // about 0.3 s, no whole number of milliseconds
constexpr size_t kTick = 441;              // 10 ms
constexpr size_t kWaveHeader = 44;

class ReplayAudioTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    gamelib::TermSoundDevice();
    platform::Session() = platform::ReplaySession{};
    platform::Session().replaying = true;
    audio_ = std::make_unique<platform::ReplayAudio>(Path("replay.wav"));
    platform::Install<platform::Audio>(audio_.get());
    ASSERT_EQ(0, gamelib::InitSoundDevice()) << Log();
  }
  void TearDown() override {
    SoundTest::TearDown();
    testsupport::InstallFakePlatform();
    audio_.reset();
    platform::Session() = platform::ReplaySession{};
  }
  void EndFrames(int frames) {
    for (int i = 0; i < frames; ++i) platform::Session().EndFrame();
  }
  // The left channel of the file's samples.
  std::vector<int16_t> Left() {
    const Bytes file = ReadFile(Path("replay.wav"));
    const std::vector<int16_t> both = Samples16(Bytes(file.begin() + kWaveHeader, file.end()));
    std::vector<int16_t> left;
    for (size_t i = 0; i < both.size(); i += 2) left.push_back(both[i]);
    return left;
  }
  // Where each sound starts: the first sample of each run after silence.
  static std::vector<size_t> Starts(const std::vector<int16_t>& samples) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < samples.size(); ++i) {
      if (samples[i] != 0 && (i == 0 || samples[i - 1] == 0)) starts.push_back(i);
    }
    return starts;
  }

  std::unique_ptr<platform::ReplayAudio> audio_;
};

TEST_F(ReplayAudioTest, WaitingPlayReturnsAndItsSoundTakesItsLiveTimeInTheFile) {
  Bytes tick;
  for (size_t i = 0; i < kTick * 2; ++i) PutU16(tick, 9000);
  const int tickSound = LoadBytes(PcmWave(2, 44100, 16, tick), 1, "tick.wav");
  const int boom = LoadBytes(PcmWave(2, 44100, 16, Ramp16(kBoom, 2)), 1, "boom.wav");
  ASSERT_NE(-1, tickSound);
  ASSERT_NE(-1, boom);
  EndFrames(2);
  ASSERT_EQ(0, PlaySoundHandle(tickSound, PlayTypeBackground, 1));  // frame 3
  EndFrames(2);
  ASSERT_EQ(0, PlaySoundHandle(boom, PlayTypeWait, 1));  // frame 5
  EXPECT_EQ(0, IsSoundPlaying(boom)) << "the play returned at the sound's end";
  EXPECT_EQ(5, platform::Session().frame) << "waiting is no frame of its own";
  EndFrames(3);
  ASSERT_EQ(0, PlaySoundHandle(tickSound, PlayTypeWait, 1));  // frame 8: shorter than a frame
  EXPECT_EQ(0, IsSoundPlaying(tickSound));
  EndFrames(2);
  ASSERT_EQ(0, gamelib::TermSoundDevice());

  // A period of 1/60 s for each of frames 1 to 4 and 6 to 9. The wait in
  // frame 5 moves on a millisecond at a time (44.1 output frames, the
  // fractions carried) until it finds the boom ended: 295 ms, 13009 output
  // frames, which run into an 18th period; frame 5 lasts to that period's
  // end, as a frame lasts live to the vertical blank after its wait. The
  // tick's wait in frame 8 ends within the frame's own period.
  constexpr size_t kWaitPeriods = 18;
  const std::vector<int16_t> left = Left();
  ASSERT_EQ(left.size(), (8 + kWaitPeriods) * kFrame);
  EXPECT_EQ(Starts(left), (std::vector<size_t>{2 * kFrame, 4 * kFrame, (4 + kWaitPeriods + 2) * kFrame}));
  for (size_t i = 0; i < kBoom; ++i) {
    ASSERT_EQ(static_cast<int16_t>(100 + 3 * i), left[4 * kFrame + i]) << "the boom's sample " << i;
  }
  for (size_t i = 4 * kFrame + kBoom; i < (6 + kWaitPeriods) * kFrame; ++i) ASSERT_EQ(0, left[i]) << i;
}

// The music's file is read as the frames are rendered, not ahead on a thread
// whose pace could leave the first frames short: the file holds the looped
// music exactly from the frame that played it to the frame that stopped it.
TEST_F(ReplayAudioTest, StreamedMusicIsReadAsTheFramesAreRendered) {
  constexpr size_t kMusic = 3000;
  WriteFile(Path("m.wav"), PcmWave(2, 44100, 16, Ramp16(kMusic, 2)));
  EndFrames(2);
  ASSERT_EQ(0, PlayMusic("m.wav", PlayTypeLoop));  // frame 3
  EndFrames(10);
  ASSERT_EQ(0, StopMusic());  // frame 13
  EndFrames(2);
  ASSERT_EQ(0, gamelib::TermSoundDevice());
  const std::vector<int16_t> left = Left();
  ASSERT_EQ(left.size(), 14 * kFrame);
  for (size_t i = 0; i < left.size(); ++i) {
    const bool playing = i >= 2 * kFrame && i < 12 * kFrame;
    const int16_t expected = playing ? static_cast<int16_t>(100 + 3 * ((i - 2 * kFrame) % kMusic)) : 0;
    ASSERT_EQ(expected, left[i]) << "sample " << i;
  }
}

}  // namespace
