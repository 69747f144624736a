// The mixer's streams: read ahead on a thread of their own (never on the one
// that mixes) or inline as they are mixed, heard as the same sound a buffer
// would give, at any rate, and stopped for good on release.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "mixer/resampled_sound.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

// PCM handed out in pieces of whatever size is asked, noting the threads that
// asked.
class TestSource : public platform::StreamSource {
 public:
  explicit TestSource(Bytes pcm) : pcm_(std::move(pcm)) {}
  size_t Pull(void* out, size_t bytes) override {
    if (std::this_thread::get_id() == mixing) pulledWhereMixed = true;
    const size_t n = std::min(bytes, pcm_.size() - at_);
    std::copy_n(pcm_.data() + at_, n, static_cast<uint8_t*>(out));
    at_ += n;
    if (n == 0) ended = true;
    return n;
  }
  std::thread::id mixing = std::this_thread::get_id();
  std::atomic<bool> ended{false};
  std::atomic<bool> pulledWhereMixed{false};

 private:
  Bytes pcm_;
  size_t at_ = 0;
};

class StreamTest : public SoundTest {
 protected:
  std::vector<int16_t> Hear(size_t frames) {
    Fake().heard.clear();
    Fake().Advance(frames);
    return Samples16(Fake().heard);
  }
  bool Playing(platform::AudioStreamId id) {
    bool playing = false;
    EXPECT_TRUE(Fake().IsStreamPlaying(id, &playing));
    return playing;
  }
};

TEST_F(StreamTest, ReadAheadOffTheMixingThreadAndHeardAsWritten) {
  Fake().streamsReadInline = false;
  const Bytes pcm = Ramp16(4000, 2);
  TestSource source(pcm);
  const platform::AudioStreamId id = Fake().CreateStream({2, 44100, 16}, &source, 0);
  ASSERT_GE(id, 0);
  // 4000 frames fit in what the stream reads ahead: it reads them all at once.
  for (int i = 0; i < 2000 && !source.ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(source.ended);
  EXPECT_TRUE(Playing(id));
  std::vector<int16_t> expected = Samples16(pcm);
  expected.resize(expected.size() + 2000, 0);
  EXPECT_TRUE(Hear(5000) == expected);
  EXPECT_FALSE(Playing(id)) << "ended once all was heard";
  EXPECT_FALSE(source.pulledWhereMixed);
  Fake().ReleaseStream(id);
  bool playing = true;
  EXPECT_FALSE(Fake().IsStreamPlaying(id, &playing)) << "a released stream is gone";
}

// Read as it is mixed, a stream gives what a buffer of the same samples gives
// when it plays once: at the output rate as written, at another rate through
// the same conversion, whatever size the pieces come in. The buffer's length
// is a whole number of output frames, which may stretch it by half a frame at
// most, and the filter meets the ramp's abrupt end differently: its last
// frames are left out.
TEST_F(StreamTest, HeardAsTheSameSamplesInABuffer) {
  constexpr double kNear = 2.0;
  constexpr size_t kEnd = 1000;
  for (const int rate : {44100, 22050, 48000}) {
    for (const int channels : {1, 2}) {
      const Bytes pcm = Ramp16(5000, channels);
      const platform::PcmFormat format{channels, rate, 16};
      const platform::ResampledSound whole =
          platform::ResampleSound(pcm.data(), static_cast<uint32_t>(pcm.size()), format, 44100);
      TestSource source(pcm);
      const platform::AudioStreamId id = Fake().CreateStream(format, &source, 0);
      ASSERT_GE(id, 0);
      const std::vector<int16_t> heard = Hear(whole.Frames() + 3000);
      for (size_t i = 0; i + kEnd < whole.Frames(); ++i) {
        const float left = whole.body[i * channels], right = whole.body[i * channels + channels - 1];
        ASSERT_NEAR(left, heard[2 * i], kNear) << rate << " Hz, " << channels << " channels, frame " << i;
        ASSERT_NEAR(right, heard[2 * i + 1], kNear) << rate << " Hz, " << channels << " channels, frame " << i;
      }
      EXPECT_FALSE(Playing(id)) << rate;
      Fake().ReleaseStream(id);
    }
  }
}

TEST_F(StreamTest, RefusesWhatItCannotPlay) {
  TestSource source(Ramp16(10, 2));
  struct Case {
    const char* what;
    platform::PcmFormat format;
    int volume;
    platform::StreamSource* source;
  } cases[] = {
      {"six channels", {6, 44100, 16}, 0, &source},
      {"24 bits", {2, 44100, 24}, 0, &source},
      {"rate too low", {2, platform::kMinBufferRate - 1, 16}, 0, &source},
      {"rate too high", {2, platform::kMaxBufferRate + 1, 16}, 0, &source},
      {"volume above 0", {2, 44100, 16}, 1, &source},
      {"volume below silence", {2, 44100, 16}, -10001, &source},
      {"no source", {2, 44100, 16}, 0, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(-1, Fake().CreateStream(c.format, c.source, c.volume)) << c.what;
  bool playing = false;
  EXPECT_FALSE(Fake().IsStreamPlaying(-1, &playing));
  EXPECT_FALSE(Fake().SetStreamVolume(7, 0));
  Fake().ReleaseStream(7);  // nothing to release: nothing happens
}

// A source that never ends: released while its thread reads, it is not read
// again, and the device closing releases every stream.
TEST_F(StreamTest, ReleaseStopsTheReading) {
  class Endless : public platform::StreamSource {
   public:
    size_t Pull(void* out, size_t bytes) override {
      std::fill_n(static_cast<uint8_t*>(out), bytes, 1);
      ++pulls;
      return bytes;
    }
    std::atomic<int> pulls{0};
  } endless;
  Fake().streamsReadInline = false;
  const platform::AudioStreamId id = Fake().CreateStream({2, 44100, 16}, &endless, 0);
  ASSERT_GE(id, 0);
  for (int i = 0; i < 2000 && endless.pulls < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Hear(1000);
  Fake().ReleaseStream(id);
  const int pulls = endless.pulls;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(pulls, endless.pulls);
  EXPECT_GE(Fake().CreateStream({2, 44100, 16}, &endless, 0), 0);
  Fake().ReleaseAllBuffers();
  const int afterClose = endless.pulls;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(afterClose, endless.pulls);
}

}  // namespace
