// Record and replay of a play, for reproducible play-throughs and bug
// reports. Switched on by environment variables, it wraps the real services
// and changes nothing the game or the library does:
//   GAMELIB_RECORD=file     writes the keys and the first pad of every frame
//   GAMELIB_REPLAY=file     plays a tape back, with a fixed frame clock
//   GAMELIB_SHOTS=a,b,c     saves the back buffer of those frames as PNG ...
//   GAMELIB_SHOT_DIR=dir    ... into dir (default: the working directory)
//   GAMELIB_MAX_FRAMES=n    closes the window after n frames
//   GAMELIB_AUDIO_OUT=file  (replay only) mixes the sound against the frame
//                           clock into a WAV file instead of the sound card
//                           (a frame that waits on a sound lasts there until
//                           the 1/60 s in which the sound ends is over)
//   GAMELIB_PACED=1         (replay only) plays at the recording's pace: from
//                           the end of the first frame the frame clock keeps
//                           to the real one
// A frame is one pass of the game's loop, counted from 1, and ends with the
// picture the pass presents (a repaint of the window or the picture of a mode
// change is no frame); what the program does before its first pass belongs
// to frame 1. Shots and GAMELIB_MAX_FRAMES count the same frames as the tape.
#pragma once

#include <string>

#include "platform/services.h"

namespace platform {

struct ReplayOptions {
  std::string recordPath;
  std::string replayPath;
  std::string shots;
  std::string shotDir;
  int maxFrames = 0;
  std::string audioOut;
  bool paced = false;
};

ReplayOptions ReplayOptionsFromEnvironment();
bool ReplayWanted(const ReplayOptions& options);
// Wraps the services of set as the options ask; false with a message when the
// tape cannot be read.
bool WrapForReplay(const ReplayOptions& options, ServiceSet* set, std::string* error);
// The host's set wrapped as the environment asks (nothing asked: the set as
// it is), once for the whole program: later calls give what the first made.
// A tape that cannot be read ends the program with a message.
ServiceSet WrapForEnvironment(ServiceSet set);
// The frame under way (the loop pass, from 1).
int ReplayFrame();

}  // namespace platform
