// Entry points whose area is not built yet: they fail as an uninitialised library does.
#include "workers.h"

namespace gamelib {

SoundHandle DoLoadSound(const char*, int) { return -1; }
int DoPlaySoundHandle(SoundHandle, int, int) { return -1; }
int DoStopSoundHandle(SoundHandle) { return -1; }
int DoIsSoundPlaying(SoundHandle) { return -1; }
int DoSetSoundVolume(int, SoundHandle) { return -1; }

}  // namespace gamelib
