// Streamed music: one music at a time, read from its file while it plays.
// Every function here runs in the call lock.
#pragma once

namespace gamelib {

// The per-frame step that ProcessMessage runs: logs a music that has met a
// damaged or cut file, and closes the file of a music that has ended.
void MusicFrameStep();
// Stops the music and forgets its volume (the sound device is closing).
void EndMusic();

}  // namespace gamelib
