// The real audio service, headless: SDL's disk driver stands in for a sound
// card, and an unknown driver for a machine without one.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "fake_audio.h"
#include "gamelib/gamelib.h"
#include "mixer/mixing_audio.h"
#include "platform/host_services.h"
#include "sjis_literal.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

class HostAudioTest : public SoundTest {
 protected:
  // Replaces the fake device opened by SoundTest with the host one, driven
  // by the SDL audio driver named.
  int OpenHost(const char* driver) {
    gamelib::TermSoundDevice();
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", Path("out.raw").c_str(), 1);
    host_.reset(platform::MakeHostAudio());
    platform::Install<platform::Audio>(host_.get());
    ClearLog();
    return gamelib::InitSoundDevice();
  }
  void TearDown() override {
    SoundTest::TearDown();
    testsupport::InstallFakePlatform();
    host_.reset();
  }
  std::unique_ptr<platform::Audio> host_;
};

TEST_F(HostAudioTest, DiskDriverWritesTheSoundThatIsPlayed) {
  ASSERT_EQ(0, OpenHost("disk")) << Log();
  Bytes tone;
  for (int i = 0; i < 22050; ++i) {
    const int v = (i / 50) % 2 ? 12000 : -12000;  // a 441 Hz square wave, half a second
    PutU16(tone, static_cast<uint16_t>(v));
    PutU16(tone, static_cast<uint16_t>(v));
  }
  const int h = LoadBytes(PcmWave(2, 44100, 16, tone), 3);
  ASSERT_NE(-1, h);
  ASSERT_EQ(0, PlaySoundHandle(h, 1, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(1, IsSoundPlaying(h));
  ASSERT_EQ(0, gamelib::TermSoundDevice());
  const std::vector<int16_t> written = Samples16(ReadFile(Path("out.raw")));
  ASSERT_FALSE(written.empty()) << "the disk driver wrote nothing";
  int loud = 0;
  for (int16_t s : written) loud += (s > 10000 || s < -10000);
  EXPECT_GT(loud, 4410) << "expected at least 50 ms of the tone among " << written.size() << " samples";
}

// Streamed music on the real device: read ahead on the stream's own thread
// while SDL's thread mixes it.
TEST_F(HostAudioTest, DiskDriverWritesTheMusicThatIsStreamed) {
  ASSERT_EQ(0, OpenHost("disk")) << Log();
  Bytes tone;
  for (int i = 0; i < 4410; ++i) {
    const int v = (i / 50) % 2 ? 12000 : -12000;  // a tenth of a second, looped
    PutU16(tone, static_cast<uint16_t>(v));
    PutU16(tone, static_cast<uint16_t>(v));
  }
  WriteFile(Path("music.wav"), PcmWave(2, 44100, 16, tone));
  ASSERT_EQ(0, PlayMusic("music.wav", PlayTypeLoop));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(1, IsMusicPlaying());
  ASSERT_EQ(0, gamelib::TermSoundDevice());
  const std::vector<int16_t> written = Samples16(ReadFile(Path("out.raw")));
  int loud = 0;
  for (int16_t s : written) loud += (s > 10000 || s < -10000);
  EXPECT_GT(loud, 4410) << "expected at least 50 ms of the music among " << written.size() << " samples";
}

// The device's own thread mixes while the game deletes: a play in progress
// ends between two mixes, at every speed and pan.
TEST_F(HostAudioTest, SoundsDeletedWhileTheDeviceMixesThemEndCleanly) {
  ASSERT_EQ(0, OpenHost("disk")) << Log();
  auto& mixer = static_cast<platform::MixingAudio&>(platform::AudioService());
  const int live = mixer.LiveBuffers();
  const Bytes sound = PcmWave(2, 22050, 16, Ramp16(11025, 2));
  for (int i = 0; i < 30; ++i) {
    const int h = LoadBytes(sound, 3);
    ASSERT_NE(-1, h);
    ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeLoop, 1));
    ASSERT_EQ(0, SetSoundRate(0.5 + 0.1 * i, h));
    ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeBackground, 1));
    ASSERT_EQ(0, SetSoundPan(20 * i - 300, h));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    ASSERT_EQ(0, DeleteSound(h));
  }
  EXPECT_EQ(live, mixer.LiveBuffers());
  EXPECT_EQ(0, gamelib::TermSoundDevice());
}

TEST_F(HostAudioTest, WithoutADeviceEverySoundOperationFails) {
  ASSERT_EQ(-1, OpenHost("no-such-driver"));
  EXPECT_NE(std::string::npos, Log().find("DirectSoundインターフェースの作成に失敗しました"_sjis));
  WriteFile(Path("s.wav"), PcmWave(1, 22050, 16, Ramp16(100, 1)));
  EXPECT_EQ(-1, LoadSound("s.wav", 1));
  const int someHandle = 0x10000000;
  EXPECT_EQ(-1, PlaySoundHandle(someHandle, 1, 1));
  EXPECT_EQ(-1, StopSoundHandle(someHandle));
  EXPECT_EQ(-1, IsSoundPlaying(someHandle));
  EXPECT_EQ(-1, SetSoundVolume(255, someHandle));
}

TEST_F(HostAudioTest, LibraryStartsTheSameWithoutSound) {
  gamelib::TermSoundDevice();
  auto& fake = static_cast<platform::FakeAudio&>(platform::AudioService());
  const int withSound = LibInit();
  LibEnd();
  fake.failOpen = true;
  const int withoutSound = LibInit();
  LibEnd();
  EXPECT_EQ(withSound, withoutSound) << "a missing sound device must not change start-up";
}

}  // namespace
