/*
 * Sound device setup fails with -1; ending and per-step hooks do nothing.
 */
#include "core/subsystems.h"

namespace gamelib {
int InitSoundDevice() { return -1; }
void TermSoundDevice() {}
void SoundEndStep() {}
}  // namespace gamelib
