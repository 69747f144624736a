// The state the replay wrappers share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "platform/input.h"
#include "replay/tape.h"

namespace platform {

class System;
class Window;

// While recording, what the devices said at the first reading after a look
// at the window's events, given to every reading until the next look. The
// tape holds one reading a frame; a host that takes input in on a thread of
// its own (the page's) could otherwise change it between two readings of one
// frame, and the game would see what its replay cannot.
struct HeldReading {
  unsigned look = 0;  // the look it follows
  bool keyboard = false, virtualKeys = false, pad = false;  // read yet
  uint8_t keys[256] = {};
  uint8_t virtualKeyState[256] = {};
  PadState padState;
};

struct ReplaySession {
  bool replaying = false;
  bool recording = false;
  Tape tape;
  // The keys, the pad and the mouse as last read, and the taps and the
  // wheel taken since the frame began (recording).
  TapeFrame current;
  // Looks at the window's events on the window's thread (recording), and the
  // reading held since the last one.
  unsigned looks = 0;
  HeldReading held;
  int frame = 1;      // the game's loop pass under way, counted from 1
  // The last frame whose key taps and mouse events a replay handed out: each
  // frame's go out at its first look only.
  int keyTapsGiven = 0;
  int mouseEventsGiven = 0;
  std::set<int> shots;
  std::string shotDir;
  int maxFrames = 0;
  FILE* out = nullptr;
  Window* window = nullptr;
  uint64_t virtualUs = 0;
  uint64_t frameStartUs = 0;
  // A paced replay holds each frame back until the real clock has caught up
  // with the frame clock, both counted from the end of the first frame (the
  // loading before it is no part of the pace). Nor does the frame clock fall
  // behind the real one from there: the game's own pacing sleeps are the
  // system's, which the frame clock does not see, and a wait for the clock
  // to move on would otherwise poll for as long as the reads take to add up.
  System* realClock = nullptr;
  bool paceStarted = false;
  uint64_t paceRealStart = 0;
  uint64_t paceVirtualStart = 0;

  // Reads the frame clock (every reading moves it on by a microsecond, so
  // that a loop waiting on the clock alone still ends).
  uint64_t ReadClock();
  // The reading held since the last look, emptied when a look came since.
  HeldReading& Held();
  // Called once the picture that ends a frame is presented.
  void EndFrame();
  // Called as the program ends: the pass under way presents nothing (Escape
  // or a closed window ended the loop), but what it read ends the play.
  void EndRecording();

 private:
  void WriteFrame();
  void Pace();
  void KeepUpWithRealClock();
};

ReplaySession& Session();

// Saves a picture in a pixel format given by masks as a PNG file.
bool SavePicture(const std::string& path, const void* pixels, int pitch, int width, int height, int bits,
                 uint32_t red, uint32_t green, uint32_t blue);

}  // namespace platform
