// Streamed music through the public operations, on the fake device (whose
// mixer reads streams as it renders, as a replay's does): what is heard is
// the file as LoadSound decodes it, looped without a gap, at the volume set;
// bad calls, damaged files and archives.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "files/file_access.h"
#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "sound/music.h"
#include "sound/sound_decoder.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

constexpr int kRate = 44100;

// The file's samples as LoadSound's decoder gives them, from the first to the
// last (the fake mixes 16-bit stereo at 44100 Hz, so a stereo file of 16-bit
// samples at that rate is heard as they are).
std::vector<int16_t> Decoded(const Bytes& file) {
  gamelib::OwnedStream stream(file.data(), file.size());
  gamelib::SoundDecoder decoder;
  EXPECT_EQ(0, gamelib::OpenSoundDecoder(stream, &decoder));
  Bytes pcm;
  uint8_t piece[4096];
  while (const int got = gamelib::ReadDecodedPcm(&decoder, piece, sizeof piece)) pcm.insert(pcm.end(), piece, piece + got);
  gamelib::CloseSoundDecoder(&decoder);
  return Samples16(pcm);
}

std::vector<int16_t> Join(std::initializer_list<std::vector<int16_t>> parts) {
  std::vector<int16_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class MusicTest : public SoundTest {
 protected:
  // A window closed by an earlier test in this process would end the waits.
  void SetUp() override {
    SoundTest::SetUp();
    gamelib::Runtime().endFlag = 0;
  }
  void TearDown() override {
    gamelib::EndMusic();
    SoundTest::TearDown();
  }

  std::vector<int16_t> Hear(size_t frames) {
    Fake().heard.clear();
    Fake().Advance(frames);
    return Samples16(Fake().heard);
  }

  // A stereo file at the output rate made by a tool from a short tone.
  Bytes Encoded(const std::string& name, const std::string& command) {
    EXPECT_TRUE(Shell("sox -n -r 44100 -c 2 -b 16 tone.wav synth 0.3 sine 440 sine 1250 vol 0.5"));
    EXPECT_TRUE(Shell(command)) << command;
    return ReadFile(Path(name));
  }
};

struct Format {
  const char* name;
  const char* tool;
  const char* command;  // from tone.wav into the file named
};

const Format kFormats[] = {
    {"m.wav", "sox", "sox tone.wav m.wav"},
    {"m24.wav", "sox", "sox tone.wav -b 24 m24.wav"},
    {"mf.wav", "sox", "sox tone.wav -e floating-point -b 32 mf.wav"},
    {"m.ogg", "oggenc", "oggenc -Q -q 3 -o m.ogg tone.wav"},
    {"m.mp3", "lame", "lame --quiet -b 128 tone.wav m.mp3"},
};

TEST_F(MusicTest, LoopGoesFromTheEndStraightToTheStart) {
  for (const Format& f : kFormats) {
    NEED_TOOL("sox");
    NEED_TOOL(f.tool);
    const std::vector<int16_t> file = Decoded(Encoded(f.name, f.command));
    ASSERT_FALSE(file.empty()) << f.name;
    ASSERT_EQ(0, PlayMusic(f.name, PlayTypeLoop)) << f.name;
    const size_t frames = file.size() / 2;
    const std::vector<int16_t> head(file.begin(), file.begin() + 2000);
    EXPECT_TRUE(Hear(2 * frames + 1000) == Join({file, file, head})) << f.name;
    EXPECT_EQ(1, IsMusicPlaying()) << f.name;
    EXPECT_EQ(0, StopMusic());
  }
}

TEST_F(MusicTest, PlayedOnceItEndsAfterItsLastSample) {
  WriteFile(Path("m.wav"), PcmWave(2, kRate, 16, Ramp16(3000, 2)));
  const std::vector<int16_t> file = Samples16(Ramp16(3000, 2));
  ASSERT_EQ(0, PlayMusic("m.wav", PlayTypeBackground));
  EXPECT_EQ(1, IsMusicPlaying());
  EXPECT_TRUE(Hear(4000) == Join({file, std::vector<int16_t>(2000, 0)}));
  EXPECT_EQ(0, IsMusicPlaying());
}

TEST_F(MusicTest, WaitingPlayReturnsOnceTheMusicIsHeardWhole) {
  WriteFile(Path("m.wav"), PcmWave(2, kRate, 16, Ramp16(3000, 2)));
  Fake().heard.clear();
  ASSERT_EQ(0, PlayMusic("m.wav", PlayTypeWait));
  EXPECT_EQ(0, IsMusicPlaying());
  const std::vector<int16_t> heard = Samples16(Fake().heard);
  ASSERT_GE(heard.size(), 6000u);
  EXPECT_LE(heard.size(), 6000u + 2 * 44) << "the wait ends within a millisecond of the music";
  EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 6000, Samples16(Ramp16(3000, 2)).begin()));
}

TEST_F(MusicTest, VolumeScalesWhatIsHeardFromWhereItIsSet) {
  WriteFile(Path("m.wav"), PcmWave(2, kRate, 16, Ramp16(3000, 2)));
  const std::vector<int16_t> file = Samples16(Ramp16(3000, 2));
  // The scale of SetSoundVolume: 128 is -2.99 dB.
  struct Case {
    int volume;
    double gain;
  } cases[] = {{255, 1.0}, {300, 1.0}, {128, std::pow(10.0, -299 / 2000.0)}, {0, 0.0}, {-5, 0.0}};
  for (const Case& c : cases) {
    ASSERT_EQ(0, SetMusicVolume(c.volume));
    ASSERT_EQ(0, PlayMusic("m.wav", PlayTypeBackground));
    const std::vector<int16_t> heard = Hear(3000);
    for (size_t i = 0; i < file.size(); ++i) {
      ASSERT_NEAR(file[i] * c.gain, heard[i], 1.0) << "volume " << c.volume << " sample " << i;
    }
  }
  // A change while it plays holds from there on.
  ASSERT_EQ(0, SetMusicVolume(255));
  ASSERT_EQ(0, PlayMusic("m.wav", PlayTypeBackground));
  EXPECT_TRUE(Hear(1000) == std::vector<int16_t>(file.begin(), file.begin() + 2000));
  ASSERT_EQ(0, SetMusicVolume(0));
  EXPECT_TRUE(Hear(1000) == std::vector<int16_t>(2000, 0));
}

TEST_F(MusicTest, AnotherPlayOrAStopEndsTheMusicThatPlays) {
  WriteFile(Path("a.wav"), PcmWave(2, kRate, 16, Ramp16(3000, 2)));
  Bytes quiet = Ramp16(3000, 2);
  for (uint8_t& b : quiet) b /= 4;
  WriteFile(Path("b.wav"), PcmWave(2, kRate, 16, quiet));
  ASSERT_EQ(0, PlayMusic("a.wav", PlayTypeLoop));
  Hear(500);
  ASSERT_EQ(0, PlayMusic("b.wav", PlayTypeBackground));
  const std::vector<int16_t> b = Samples16(quiet);
  EXPECT_TRUE(Hear(500) == std::vector<int16_t>(b.begin(), b.begin() + 1000));
  EXPECT_EQ(0, StopMusic());
  EXPECT_EQ(0, IsMusicPlaying());
  EXPECT_TRUE(Hear(500) == std::vector<int16_t>(1000, 0));
  EXPECT_EQ(0, StopMusic());  // nothing plays: still 0
}

TEST_F(MusicTest, RefusedCallsReturnMinusOne) {
  WriteFile(Path("six.wav"), PcmWave(6, kRate, 16, Ramp16(100, 6)));
  WriteFile(Path("text.wav"), Bytes{'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
  struct Case {
    const char* what;
    const char* path;
    std::string log;
  } cases[] = {
      {"null path", nullptr, ""},
      {"missing file", "missing.ogg",
       "右記のファイルのオープンに失敗しました：missing.ogg\r\n右記の音楽ファイルの再生に失敗しました：missing.ogg\r\n"_sjis},
      {"no sound", "text.wav",
       "音声ファイルのＰＣＭへの変換に失敗しました右記の音楽ファイルの再生に失敗しました：text.wav\r\n"_sjis},
      {"six channels", "six.wav",
       "サウンドデバイスがこの音楽の形式を再生できません\r\n右記の音楽ファイルの再生に失敗しました：six.wav\r\n"_sjis},
  };
  for (const Case& c : cases) {
    ClearLog();
    EXPECT_EQ(-1, PlayMusic(c.path, PlayTypeLoop)) << c.what;
    EXPECT_EQ(c.log, Log()) << c.what;
    EXPECT_EQ(0, IsMusicPlaying()) << c.what;
  }
}

TEST_F(MusicTest, WithoutASoundDeviceEveryCallFails) {
  WriteFile(Path("m.wav"), PcmWave(2, kRate, 16, Ramp16(300, 2)));
  gamelib::ResetSound();  // as before LibInit, or after a device that failed to open
  EXPECT_EQ(-1, PlayMusic("m.wav", PlayTypeLoop));
  EXPECT_STREQ("PlayMusic: サウンドデバイスがありません"_sjis.c_str(), GetLastErrorText());
  EXPECT_EQ(-1, StopMusic());
  EXPECT_EQ(-1, IsMusicPlaying());
  EXPECT_EQ(-1, SetMusicVolume(100));
}

// A cut WAVE file (its data chunk claims more than there is), Ogg Vorbis
// files cut inside a page or with a page spoilt: what could be read is heard,
// then the music stops (a looping one too) and the line is logged once.
TEST_F(MusicTest, DamagedFileStopsTheMusicWithALogLine) {
  NEED_TOOL("sox");
  NEED_TOOL("oggenc");
  Bytes cut = PcmWave(2, kRate, 16, Ramp16(3000, 2));
  cut.resize(cut.size() - 4001);
  WriteFile(Path("cut.wav"), cut);
  const Bytes ogg = Encoded("m.ogg", "sox -n -r 44100 -c 2 -b 16 long.wav synth 3 sine 440 sine 1250 vol 0.5 && "
                                     "oggenc -Q -q 3 -o m.ogg long.wav");
  WriteFile(Path("cut.ogg"), Bytes(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() * 2 / 3)));
  Bytes spoilt = ogg;
  std::fill(spoilt.begin() + static_cast<long>(spoilt.size() / 2), spoilt.begin() + static_cast<long>(spoilt.size() / 2) + 300, 0x55);
  WriteFile(Path("spoilt.ogg"), spoilt);
  for (const char* name : {"cut.wav", "cut.ogg", "spoilt.ogg"}) {
    ClearLog();
    ASSERT_EQ(0, PlayMusic(name, PlayTypeLoop)) << name;
    Hear(kRate * 4);
    EXPECT_EQ(0, ProcessMessage());
    EXPECT_EQ(0, IsMusicPlaying()) << name;
    EXPECT_EQ("右記の音楽ファイルが壊れているか途中で切れているため、再生を止めました："_sjis + name + "\r\n", Log()) << name;
    EXPECT_TRUE(Hear(100) == std::vector<int16_t>(200, 0)) << name;
  }
}

}  // namespace
