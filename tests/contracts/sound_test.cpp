// The sound operations as a program meets them: silent refusals when there is
// no sound device, and the waiting play, which returns when its sound ends or
// when the window closes meanwhile.
#include <functional>

#include "contract_fixture.h"
#include "core/handles.h"

using namespace gamelib;

namespace {

using SoundContractTest = ContractTest;

TEST_F(SoundContractTest, WithoutASoundDeviceEveryOperationRefusesWithoutALogLine) {
  audio->failOpen = true;
  Start();
  WriteSound("beep.wav", 2205);
  const int someSound = MakeHandle(HandleKind::Sound, 0, 1);
  ExpectRefusals({
      {"LoadSound", [] { return LoadSound("beep.wav", 1); }, -1, ""},
      {"PlaySoundHandle", [&] { return PlaySoundHandle(someSound, PlayTypeBackground, 1); }, -1, ""},
      {"StopSoundHandle", [&] { return StopSoundHandle(someSound); }, -1, ""},
      {"IsSoundPlaying", [&] { return IsSoundPlaying(someSound); }, -1, ""},
      {"SetSoundVolume", [&] { return SetSoundVolume(200, someSound); }, -1, ""},
  });
}

TEST_F(SoundContractTest, AWaitingPlayReturnsWhenItsSoundEndsOrTheWindowCloses) {
  Start();
  WriteSound("beep.wav", 2205);  // 100 ms
  const SoundHandle sound = LoadSound("beep.wav", 1);
  ASSERT_NE(sound, -1) << Log();
  audio->framesPerStatus = 441;  // each look at the sound lets 10 ms play
  EXPECT_EQ(PlaySoundHandle(sound, PlayTypeWait, 1), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0) << "returned only once the sound had ended";
  EXPECT_GE(audio->heard.size(), 4410u * 4) << "the whole sound was heard";

  audio->framesPerStatus = 0;  // the sound would never end
  win->Push(platform::WindowEventKind::Close);
  EXPECT_EQ(PlaySoundHandle(sound, PlayTypeWait, 1), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 1) << "cut short by the closing window";
  EXPECT_EQ(ProcessMessage(), -1);
}

}  // namespace
