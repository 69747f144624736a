// A tape: the keys held, the keys tapped, the first joypad's state and the
// mouse, frame by frame.
//
// Frame N is the input the N-th pass of the game's loop saw, passes counted
// from 1: a recording writes, for each pass, the keys and the pad as the pass
// last read them before presenting its picture, and a replay gives every
// reading from the end of pass N-1 to the end of pass N the state of frame N
// (readings before the first pass get frame 1's). Frame 0 is never read. Only
// a pass's own picture ends a frame: repaints of the window and the pictures
// of a mode change do not, so a live run and its replay count alike.
//
// Text, one line a frame (or a range of frames) that has anything pressed:
//   <frame>[-<last frame>] [k=<key code hex>,...] [t=<key code hex>,...]
//     [p=<x>,<y>,<buttons hex>] [m=<x>,<y>,<width>,<height>,<held hex>,<taps hex>,<wheel>]
// Key codes are the library's (Z 2c, X 2d, Escape 01, left cb ...); t= lists
// the keys that went down within the frame and were up again by its end (k=
// the keys held at its end). For the pad x and y are -1000..1000; buttons is
// a mask, bit n for button n. The mouse is written only for frames in which
// the program read it: its place in an area of width x height pixels (the
// window's client area), the buttons held at the frame's end, those that went
// down and up again within it, and the wheel's steps. A line "pads=N"
// says how many pads the recorded machine had, "start=S" the calendar time
// (seconds since 1970) at which the recording began. '#' starts a comment.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/input.h"

namespace platform {

struct TapeMouse {
  int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
  uint32_t held = 0, taps = 0;
  int wheel = 0;
};

struct TapeFrame {
  std::vector<uint8_t> keys;
  std::vector<uint8_t> taps;
  bool hasPad = false;
  int padX = 0, padY = 0;
  uint32_t buttons = 0;
  bool hasMouse = false;
  TapeMouse mouse;

  bool Empty() const { return keys.empty() && taps.empty() && !hasPad && !hasMouse; }
};

class Tape {
 public:
  // Parses text; false with a message for a line it cannot read.
  bool Parse(const std::string& text, std::string* error);
  // The tape as text: a line for each frame, or range of frames, that holds
  // anything; a single frame set alone is written as its own line.
  std::string Format() const;

  const TapeFrame& At(int frame) const;
  // Frame's state from now on; an empty one leaves the frame off the tape.
  void Set(int frame, const TapeFrame& state);
  int Pads() const { return pads_; }
  void SetPads(int pads) { pads_ = pads; }
  long long Start() const { return start_; }
  void SetStart(long long start) { start_ = start; }
  // The last frame a line describes, -1 for none.
  int LastFrame() const { return runs_.empty() ? -1 : runs_.rbegin()->second.last; }

 private:
  // Frames from a first (the key) to a last with one state: a range of the
  // text costs what one frame does, however long it is.
  struct Run {
    int last;
    TapeFrame state;
  };
  // Takes frames first..last out of the runs that cover them.
  void Erase(int first, int last);
  void Assign(int first, int last, const TapeFrame& state);

  std::map<int, Run> runs_;  // never overlapping
  int pads_ = 0;
  long long start_ = 0;
};

// The key codes with bit 7 set in a 256-byte state.
std::vector<uint8_t> PressedKeys(const uint8_t state[256]);
uint32_t PressedButtons(const PadState& state);

}  // namespace platform
