// Deleting a sound handle: what it played stops, its buffers go, and its
// handle is refused from then on, also once a new sound has its slot.
#include <string>

#include "core/handles.h"
#include "gamelib/gamelib.h"
#include "sound_test_support.h"

using namespace soundtest;
using gamelib::Sound;

namespace {

class DeleteSoundTest : public SoundTest {
 protected:
  int LoadRamp(int buffers) { return LoadBytes(PcmWave(2, 44100, 16, Ramp16(4410, 2)), buffers); }
  std::vector<int16_t> Hear(size_t frames) {
    Fake().heard.clear();
    Fake().Advance(frames);
    return Samples16(Fake().heard);
  }
};

TEST_F(DeleteSoundTest, PlaysInProgressEndAndTheBuffersAreFreed) {
  const int kept = LoadRamp(1);
  const int h = LoadRamp(3);
  ASSERT_NE(-1, h);
  const int before = Fake().LiveBuffers();
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeLoop, 1));
  ASSERT_EQ(0, PlaySoundHandle(h, PlayTypeBackground, 1));
  Fake().Advance(1000);
  ASSERT_EQ(0, DeleteSound(h));
  EXPECT_EQ(before - 3, Fake().LiveBuffers());
  EXPECT_EQ(1, Sound().table.count);
  for (int16_t s : Hear(5000)) ASSERT_EQ(0, s) << "a deleted sound is still heard";
  // The sound left behind plays as before.
  ASSERT_EQ(0, PlaySoundHandle(kept, PlayTypeBackground, 1));
  EXPECT_EQ(100, Hear(1)[0]);
}

TEST_F(DeleteSoundTest, DeletedHandleIsRefusedAlsoOnceItsSlotIsTakenAgain) {
  const int h = LoadRamp(2);
  ASSERT_EQ(0, DeleteSound(h));
  const int again = LoadRamp(2);
  ASSERT_EQ(gamelib::HandleIndex(h), gamelib::HandleIndex(again)) << "the freed slot is taken again";
  EXPECT_EQ(-1, DeleteSound(h)) << "a stale handle must not delete the sound in its slot";
  EXPECT_EQ(-1, PlaySoundHandle(h, PlayTypeBackground, 1));
  EXPECT_EQ(-1, SetSoundVolume(255, h));
  EXPECT_EQ(0, PlaySoundHandle(again, PlayTypeBackground, 1));
  EXPECT_EQ(1, IsSoundPlaying(again));
  EXPECT_EQ(0, DeleteSound(again));
  EXPECT_EQ(0, Sound().table.count);
}

}  // namespace
