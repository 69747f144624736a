// The sound device's start-up and shutdown, and the table of sound handles.
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "core/handles.h"
#include "sjis_literal.h"
#include "sound_test_support.h"

using namespace soundtest;
using gamelib::Sound;

namespace {

// The two log lines every start-up writes before its first step can succeed or fail; every
// expected start-up log in these tests begins with them.
const std::string kInitStart = "DirectSound の初期化を行います\r\nDirectSound インターフェースの取得を行います....  "_sjis;

// Reuses the SoundTest fixture; Reopen lets a test set the fake's failure switches or capabilities
// first and then run start-up again under them.
class DeviceTest : public SoundTest {
 protected:
  // Closes the device opened by SetUp and opens it again with the fake as set.
  int Reopen() {
    // The device opened by SetUp must be shut first, because InitSoundDevice on an open device
    // returns -1, as the first test checks; clearing the log then leaves only the new start-up's
    // lines.
    gamelib::TermSoundDevice();
    ClearLog();
    return gamelib::InitSoundDevice();
  }
};

TEST_F(DeviceTest, StartUpLogsEveryStepAndTheCapabilities) {
  ASSERT_EQ(0, Reopen());
  const std::string expected =
      kInitStart +
      "成功\r\n"_sjis
      "引き続きインターフェースの初期化処理...  成功\r\n"_sjis
      "\tDirectSound デバイスを列挙します\r\n"_sjis
      // LogFormat ends every line it writes; some texts carry a break of their own.
      "\t\tモジュール名:           fake  ドライバ記述:Fake mixer \r\n"_sjis
      "\t最大サンプリングレート:200.00KHz 最小サンプリングレート:0.10KHz \r\n"_sjis
      "\t総サウンドメモリ領域:0.00KB 空きサウンドメモリ領域:0.00KB \r\n\r\n"_sjis
      "\t利用可能サンプリング精度\r\n"_sjis
      "\t プライマリ １６bit = OK  ８bit = OK \r\n"_sjis
      "\t セカンダリ １６bit = OK  ８bit = OK \r\n\r\n"_sjis
      "\t利用可能チャンネル\r\n"_sjis
      "\t プライマリ MONO = OK  STEREO = OK \r\n"_sjis
      "\t セカンダリ MONO = OK  STEREO = OK \r\n\r\n"_sjis
      "DirectSound の初期化は正常に終了しました\r\n"_sjis;
  // The whole log is compared, so any change of wording, spacing or line breaks in the start-up
  // messages fails here.
  EXPECT_EQ(expected, Log());
  // The silent buffer plays, looping, from start-up on.
  EXPECT_GE(Sound().silentBuffer, 0);
  // The status must be exactly playing plus looping, with no other flag set.
  uint32_t status = 0;
  ASSERT_TRUE(Fake().Status(Sound().silentBuffer, &status));
  EXPECT_EQ(platform::kStatusPlaying | platform::kStatusLooping, status);
  EXPECT_EQ(2, Sound().oggSampleBytes);
  EXPECT_EQ(-1, gamelib::InitSoundDevice()) << "a second start-up must be refused";
}

TEST_F(DeviceTest, RequiredStepsFailWithTheirMessageAndLeaveTheDeviceClosed) {
  // Pairs a member pointer to one of the fake's failure switches with the log text expected after
  // kInitStart.
  struct Case {
    bool platform::FakeAudio::*flag;
    std::string logTail;
  };
  // The cases go in the order start-up reaches them: each later tail repeats the success lines of
  // the steps before it, then ends on its own failure line.
  const std::vector<Case> cases = {
      {&platform::FakeAudio::failOpen, "DirectSoundインターフェースの作成に失敗しました\r\n"_sjis},
      {&platform::FakeAudio::failInitialize,
       "成功\r\n引き続きインターフェースの初期化処理...  初期化に失敗しました\r\n"_sjis},
      {&platform::FakeAudio::failPriority,
       "成功\r\n引き続きインターフェースの初期化処理...  成功\r\nDirectSoundの協調レベルの設定に失敗しました\r\n"_sjis},
      {&platform::FakeAudio::failPrimary,
       "成功\r\n引き続きインターフェースの初期化処理...  成功\r\n"_sjis
       "DirectSoundのプライマリサウンドバッファの作成に失敗しました\r\n"_sjis},
  };
  // Each switch is set only for its own Reopen and cleared afterwards, so the next case fails at
  // its own step and no other.
  for (const Case& c : cases) {
    Fake().*c.flag = true;
    EXPECT_EQ(-1, Reopen());
    EXPECT_EQ(kInitStart + c.logTail, Log());
    EXPECT_FALSE(Sound().open);
    EXPECT_FALSE(Fake().open) << "the device object must be released";
    Fake().*c.flag = false;
  }
  // Every sound operation now fails quietly.
  WriteFile(Path("a.wav"), PcmWave(1, 22050, 16, Ramp16(100, 1)));
  EXPECT_EQ(-1, LoadSound("a.wav", 1));
  // Shutting down a device that is not open is refused as well.
  EXPECT_EQ(-1, gamelib::TermSoundDevice());
}

// These three failures are only logged: Reopen still returns 0, and the remaining steps run.
TEST_F(DeviceTest, OptionalStepsFailWithTheirMessageAndStartUpGoesOn) {
  Fake().failPrimaryFormat = true;
  Fake().failLock = true;
  Fake().failEnumerate = true;
  ASSERT_EQ(0, Reopen());
  const std::string expected = kInitStart +
                               "成功\r\n"_sjis
                               "引き続きインターフェースの初期化処理...  成功\r\n"_sjis
                               "DirectSoundのプライマリサウンドバッファのフォーマット設定に失敗しました\r\n"_sjis
                               "無音バッファのロックに失敗しました"_sjis
                               "DirectSound デバイスを列挙します\r\n"_sjis
                               "\t\tDirectSound デバイスの列挙用関数のポインタ取得に失敗しました\r\n"_sjis
                               "DirectSound の初期化は正常に終了しました\r\n"_sjis;
  // The lock failure line has no line break of its own, so the enumeration line follows on the
  // same line.
  EXPECT_EQ(expected, Log());
  // With the lock failed no silent buffer is kept, and the one created must have been released.
  EXPECT_EQ(-1, Sound().silentBuffer);
  EXPECT_EQ(0, Fake().LiveBuffers()) << "the unlocked silent buffer must be released";
}

// The cases show the rule: the rate is the maximum secondary rate capped at 44100 (48000 gives
// 44100, 22050 stays), and channels and bits follow the stereo/16-bit or mono/8-bit flags given.
TEST_F(DeviceTest, PrimaryFormatFollowsTheCapabilities) {
  struct Case {
    int maxRate;
    uint32_t flags;
    platform::PcmFormat expected;
  };
  const std::vector<Case> cases = {
      {48000, platform::kCapPrimaryStereo | platform::kCapPrimary16Bit, {2, 44100, 16}},
      {44100, platform::kCapPrimaryStereo | platform::kCapPrimary16Bit, {2, 44100, 16}},
      {22050, platform::kCapPrimaryStereo | platform::kCapPrimary16Bit, {2, 22050, 16}},
      {22050, platform::kCapPrimaryMono | platform::kCapPrimary8Bit, {1, 22050, 8}},
  };
  for (const Case& c : cases) {
    Fake().caps.maxSecondaryRate = c.maxRate;
    Fake().caps.flags = c.flags;
    ASSERT_EQ(0, Reopen());
    EXPECT_EQ(c.expected.channels, Fake().primaryFormat.channels) << c.maxRate;
    EXPECT_EQ(c.expected.sampleRate, Fake().primaryFormat.sampleRate) << c.maxRate;
    EXPECT_EQ(c.expected.bitsPerSample, Fake().primaryFormat.bitsPerSample) << c.maxRate;
  }
}

// The handle is loaded before shutdown so the later calls get one that was valid and now must be
// refused.
TEST_F(DeviceTest, ShutdownReleasesEverythingAndClosedDeviceRefusesEveryOperation) {
  const int h = LoadBytes(PcmWave(1, 22050, 16, Ramp16(100, 1)));
  ASSERT_NE(-1, h);
  ClearLog();
  ASSERT_EQ(0, gamelib::TermSoundDevice());
  EXPECT_EQ("DirectSound の終了処理は正常に終了しました\r\n"_sjis, Log());
  EXPECT_EQ(0, Sound().table.count);
  EXPECT_EQ(0, Fake().LiveBuffers());
  EXPECT_FALSE(Fake().open);
  EXPECT_EQ(-1, LoadSound("s.wav", 1));
  EXPECT_EQ(-1, PlaySoundHandle(h, 1, 1));
  EXPECT_EQ(-1, StopSoundHandle(h));
  EXPECT_EQ(-1, IsSoundPlaying(h));
  EXPECT_EQ(-1, SetSoundVolume(255, h));
  EXPECT_EQ(-1, SetSoundPan(0, h));
  EXPECT_EQ(-1, SetSoundRate(1.0, h));
  EXPECT_EQ(-1, DeleteSound(h));
  EXPECT_EQ(-1, gamelib::TermSoundDevice());
}

TEST_F(DeviceTest, HandlesAreRejectedUnlessKindSlotAndCheckAllMatch) {
  const int h = LoadBytes(PcmWave(1, 22050, 16, Ramp16(100, 1)));
  ASSERT_NE(-1, h);
  ASSERT_EQ(0, gamelib::DeleteSoundHandle(h));
  const int again = LoadBytes(PcmWave(1, 22050, 16, Ramp16(100, 1)));
  ASSERT_EQ(gamelib::HandleIndex(h), gamelib::HandleIndex(again)) << "the freed slot is taken again";
  // Negative values, a stale handle, the right slot and check under other kinds, and sound handles
  // whose slot is out of the table or holds nothing.
  const int bad[] = {-1,
                     -5,
                     h,  // stale: same slot, older check value
                     gamelib::MakeHandle(gamelib::HandleKind::Graph, 0, gamelib::HandleCheck(again)),
                     gamelib::MakeHandle(gamelib::HandleKind::Font, 0, gamelib::HandleCheck(again)),
                     gamelib::MakeHandle(gamelib::HandleKind::Sound, 4096, gamelib::HandleCheck(again)),
                     gamelib::MakeHandle(gamelib::HandleKind::Sound, 1, gamelib::HandleCheck(again))};
  // Every entry point must refuse every bad handle; the closing play of the live handle shows that
  // none of the refused calls touched the sound in that slot.
  for (int handle : bad) {
    EXPECT_EQ(-1, PlaySoundHandle(handle, 1, 1)) << std::hex << handle;
    EXPECT_EQ(-1, StopSoundHandle(handle)) << std::hex << handle;
    EXPECT_EQ(-1, IsSoundPlaying(handle)) << std::hex << handle;
    EXPECT_EQ(-1, SetSoundVolume(100, handle)) << std::hex << handle;
    EXPECT_EQ(-1, SetSoundPan(100, handle)) << std::hex << handle;
    EXPECT_EQ(-1, SetSoundRate(2.0, handle)) << std::hex << handle;
    EXPECT_EQ(-1, DeleteSound(handle)) << std::hex << handle;
    EXPECT_EQ(-1, gamelib::DeleteSoundHandle(handle)) << std::hex << handle;
  }
  EXPECT_EQ(0, PlaySoundHandle(again, 1, 1));
}

TEST_F(DeviceTest, FullTableRefusesTheNextHandleAndThenFillsTheLowestFreeSlot) {
  std::vector<int> handles;
  for (int i = 0; i < gamelib::kMaxSoundHandles; ++i) handles.push_back(gamelib::AddSoundData());
  // Filling the table in order puts the last handle in the highest slot, so slots are handed out
  // from the lowest upward.
  ASSERT_EQ(gamelib::kMaxSoundHandles - 1, gamelib::HandleIndex(handles.back()));
  EXPECT_EQ(0x10000000, handles[0] & 0x78000000);
  ClearLog();
  EXPECT_EQ(-1, gamelib::AddSoundData());
  EXPECT_EQ("サウンドの数が許容量を越えました\r\n"_sjis, Log());
  // Slot 700 is freed before slot 100, yet the next add takes 100: the lowest free slot wins, not
  // the one freed last.
  ASSERT_EQ(0, gamelib::DeleteSoundHandle(handles[700]));
  ASSERT_EQ(0, gamelib::DeleteSoundHandle(handles[100]));
  EXPECT_EQ(100, gamelib::HandleIndex(gamelib::AddSoundData()));
  EXPECT_EQ(700, gamelib::HandleIndex(gamelib::AddSoundData()));
}

// With a, b and c in slots 0 to 2 the hint is 3; freeing b leaves a hole below c and keeps 3;
// freeing c drops it to 1, one past slot 0; freeing a leaves 0.
TEST_F(DeviceTest, EndHintFollowsTheHighestHandle) {
  const int a = gamelib::AddSoundData(), b = gamelib::AddSoundData(), c = gamelib::AddSoundData();
  ASSERT_EQ(3, Sound().table.highWater);
  gamelib::DeleteSoundHandle(b);
  EXPECT_EQ(3, Sound().table.highWater) << "a hole below the top leaves the hint";
  gamelib::DeleteSoundHandle(c);
  EXPECT_EQ(1, Sound().table.highWater) << "one past the next occupied slot";
  gamelib::DeleteSoundHandle(a);
  EXPECT_EQ(0, Sound().table.highWater);
}

TEST_F(DeviceTest, BufferCreationRetriesWithFewerControlsAndDuplicatesMayRunOut) {
  const Bytes wave = PcmWave(1, 22050, 16, Ramp16(100, 1));
  // The fake refuses creation with the first flag set, and the load's retry with fewer controls
  // leaves 0xC2 as the last flags created.
  Fake().refusedBufferFlags = {0x80E2};
  int h = LoadBytes(wave, 3);
  ASSERT_NE(-1, h);
  EXPECT_EQ(0xC2u, Fake().createdFlags.back());
  EXPECT_EQ(3, Record(h).bufferCount);

  Fake().refusedBufferFlags = {};
  // One duplicate succeeds and the next fails, so the sound keeps the original plus one buffer
  // instead of failing to load.
  Fake().duplicatesLeft = 1;
  h = LoadBytes(wave, 3);
  ASSERT_NE(-1, h);
  EXPECT_EQ(2, Record(h).bufferCount) << "a failed duplicate only lowers the count";

  Fake().duplicatesLeft = -1;
  const struct {
    int asked, made;
  } counts[] = {{11, 10}, {10, 10}, {1, 1}, {0, 1}, {-3, 1}};
  for (const auto& c : counts) {
    h = LoadBytes(wave, c.asked);
    ASSERT_NE(-1, h);
    EXPECT_EQ(c.made, Record(h).bufferCount) << "asked for " << c.asked;
  }
}

TEST_F(DeviceTest, LoadFailuresLogTheirLinesAndLeaveNoHandleBehind) {
  const Bytes wave = PcmWave(1, 22050, 16, Ramp16(100, 1));
  struct Case {
    const char* name;
    void (*script)(platform::FakeAudio&);
    std::string log;
  };
  const std::vector<Case> cases = {
      {"both creations refused", [](platform::FakeAudio& f) { f.refusedBufferFlags = {0x80E2, 0xC2}; },
       "DirectSoundBuffer の作成に失敗しました右記の音声ファイルのロードに失敗しました_2：s.wav\r\n"_sjis},
      {"lock fails", [](platform::FakeAudio& f) { f.failLock = true; },
       "サウンドデータの転送に失敗しました_1右記の音声ファイルのロードに失敗しました_2：s.wav\r\n"_sjis},
      {"unlock fails", [](platform::FakeAudio& f) { f.failUnlock = true; },
       "サウンドデータの転送に失敗しました_2右記の音声ファイルのロードに失敗しました_2：s.wav\r\n"_sjis},
  };
  for (const Case& c : cases) {
    const int buffersBefore = Fake().LiveBuffers();
    c.script(Fake());
    ClearLog();
    EXPECT_EQ(-1, LoadBytes(wave)) << c.name;
    EXPECT_EQ(c.log, Log()) << c.name;
    // No handle stays in the table and the live buffer count is back to its value before, so a
    // failed load releases everything it created.
    EXPECT_EQ(0, Sound().table.count) << c.name;
    EXPECT_EQ(buffersBefore, Fake().LiveBuffers()) << c.name;
    // The switches are reset so each case meets only its own failure.
    Fake().refusedBufferFlags = {};
    Fake().failLock = Fake().failUnlock = false;
  }
  ClearLog();
  // A file that cannot be opened logs the open failure first, then the load failure line with a
  // different suffix from the buffer failures above.
  EXPECT_EQ(-1, LoadSound("missing.wav", 1));
  EXPECT_EQ("右記のファイルのオープンに失敗しました：missing.wav\r\n右記の音声ファイルのロードに失敗しました_1：missing.wav\r\n"_sjis,
            Log());
}

}  // namespace
