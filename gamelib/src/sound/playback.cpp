// Playing, stopping and querying the buffers of a sound handle.
#include "gamelib/gamelib.h"
#include "platform/services.h"
#include "platform/system.h"
#include "sound/sound_device.h"
#include "workers.h"

namespace gamelib {
namespace {

// How long a play that waits for its sound's end sleeps between looks.
constexpr uint32_t kWaitStepMs = 1;

bool IsPlaying(platform::AudioBufferId buffer, bool* playing) {
  uint32_t status = 0;
  if (!platform::AudioService().Status(buffer, &status)) return false;
  *playing = (status & platform::kStatusPlaying) != 0;
  return true;
}

}  // namespace

int DoPlaySoundHandle(SoundHandle sound, int playType, int fromTop) {
  SoundRecord* record = GivenSound(sound);
  if (!record || record->bufferCount < 1) return -1;
  platform::Audio& audio = platform::AudioService();
  uint32_t previousCursor = 0;
  audio.PlayCursor(record->buffers[record->currentBuffer], &previousCursor);
  record->currentBuffer = (record->currentBuffer + 1) % record->bufferCount;
  const platform::AudioBufferId buffer = record->buffers[record->currentBuffer];
  bool playing = false;
  if (!IsPlaying(buffer, &playing)) return -1;
  if (playing) {
    if (fromTop == 0) return 0;
    audio.Stop(buffer);
  }
  audio.SetPosition(buffer, fromTop == 1 ? 0 : previousCursor);
  if (!audio.Play(buffer, playType == PlayTypeLoop)) return -1;
  if (playType == PlayTypeWait) {
    // Runs inside the call lock, so the message thread waits; the messages are
    // handled here. A short sleep per pass keeps the wait from spinning a core,
    // and a device that plays against a clock of its own is told the time.
    while (DoProcessMessage() == 0 && DoIsSoundPlaying(sound) == 1) {
      audio.AdvanceWhileWaiting(kWaitStepMs);
      platform::SystemService().SleepMs(kWaitStepMs);
    }
  }
  return 0;
}

int DoStopSoundHandle(SoundHandle sound) {
  SoundRecord* record = GivenSound(sound);
  if (!record) return -1;
  for (int i = 0; i < record->bufferCount; ++i) {
    bool playing = false;
    if (!IsPlaying(record->buffers[i], &playing)) return -1;
    if (playing) platform::AudioService().Stop(record->buffers[i]);
  }
  return 0;
}

int DoIsSoundPlaying(SoundHandle sound) {
  SoundRecord* record = GivenSound(sound);
  if (!record) return -1;
  for (int i = 0; i < record->bufferCount; ++i) {
    bool playing = false;
    if (IsPlaying(record->buffers[i], &playing) && playing) return 1;
  }
  return 0;
}

int DoSetSoundVolume(int volume, SoundHandle sound) {
  SoundRecord* record = GivenSound(sound);
  if (!record) return -1;
  const int hundredthsDb = SoundVolumeToHundredthsDb(volume);
  for (int i = 0; i < record->bufferCount; ++i) platform::AudioService().SetVolume(record->buffers[i], hundredthsDb);
  return 0;
}

}  // namespace gamelib
