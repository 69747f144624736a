// PlayMusic, StopMusic, IsMusicPlaying and SetMusicVolume.
#include "sound/music.h"

#include <string>

#include "core/failure.h"
#include "core/log.h"
#include "platform/services.h"
#include "platform/system.h"
#include "sound/music_source.h"
#include "sound/sound_device.h"
#include "music_text.h"
#include "sound_text.h"
#include "workers.h"

namespace gamelib {
namespace {

// How long a play that waits for the music's end sleeps between looks.
constexpr uint32_t kWaitStepMs = 1;

struct MusicState {
  MusicSource source;
  platform::AudioStreamId stream = -1;
  int hundredthsDb = 0;
  std::string path;   // for the line that reports a damaged file
  bool told = false;  // that line has been logged
};

MusicState& Music() {
  static MusicState music;
  return music;
}

void StopStream() {
  MusicState& m = Music();
  if (m.stream >= 0) platform::AudioService().ReleaseStream(m.stream);
  m.stream = -1;
  m.source.Close();
}

int PlayFailed(const char* path) { return LogFailureFormat(music_text::kPlayFailed, path); }

bool Playing() {
  MusicState& m = Music();
  bool playing = false;
  return m.stream >= 0 && platform::AudioService().IsStreamPlaying(m.stream, &playing) && playing;
}

int StartStream(const char* path, bool loop) {
  MusicState& m = Music();
  switch (m.source.Open(path, loop)) {
    case MusicSource::OpenResult::NoFile:
      LogFailureFormat(sound_text::kOpenFailed, path);
      return PlayFailed(path);
    case MusicSource::OpenResult::NotMusic:
      LogFailure(sound_text::kPcmFailed);
      return PlayFailed(path);
    case MusicSource::OpenResult::Opened: break;
  }
  m.stream = platform::AudioService().CreateStream(m.source.Format(), &m.source, m.hundredthsDb);
  if (m.stream < 0) {
    m.source.Close();
    LogFailure(music_text::kStreamRefused);
    return PlayFailed(path);
  }
  m.path = path;
  m.told = false;
  return 0;
}

}  // namespace

void MusicFrameStep() {
  MusicState& m = Music();
  if (m.stream < 0) return;
  if (m.source.Damaged() && !m.told) {
    LogFormat(music_text::kBroken, m.path.c_str());
    m.told = true;
  }
  if (!Playing()) StopStream();
}

void EndMusic() {
  StopStream();
  Music().hundredthsDb = 0;
}

int DoPlayMusic(const char* path, int playType) {
  if (!Sound().open) return NoteFailure(sound_text::kNoSoundDevice);
  if (!path) return -1;
  StopStream();
  if (StartStream(path, playType == PlayTypeLoop) != 0) return -1;
  if (playType == PlayTypeWait) {
    // As PlaySoundHandle's wait: the messages are handled here, in the lock,
    // and a device that plays against a clock of its own is told the time.
    while (DoProcessMessage() == 0 && DoIsMusicPlaying() == 1) {
      platform::AudioService().AdvanceWhileWaiting(kWaitStepMs);
      platform::SystemService().SleepMs(kWaitStepMs);
    }
  }
  return 0;
}

int DoStopMusic() {
  if (!Sound().open) return NoteFailure(sound_text::kNoSoundDevice);
  StopStream();
  return 0;
}

int DoIsMusicPlaying() {
  if (!Sound().open) return NoteFailure(sound_text::kNoSoundDevice);
  MusicFrameStep();
  return Playing() ? 1 : 0;
}

int DoSetMusicVolume(int volume) {
  if (!Sound().open) return NoteFailure(sound_text::kNoSoundDevice);
  MusicState& m = Music();
  m.hundredthsDb = SoundVolumeToHundredthsDb(volume);
  if (m.stream >= 0) platform::AudioService().SetStreamVolume(m.stream, m.hundredthsDb);
  return 0;
}

}  // namespace gamelib
