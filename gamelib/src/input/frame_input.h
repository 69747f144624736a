// The input as each frame ended. ProcessMessage, on the thread that ran
// LibInit, ends a frame: it keeps what the keyboard, the pads and the mouse
// showed, and the reads of edges answer from the last two frames, so that
// two reads within one frame agree.
#pragma once

#include <bitset>
#include <cstdint>

#include "input/edges.h"

namespace gamelib {

using KeySet = std::bitset<256>;
// The mask sources of GetPadState: the keyboard's bits, then pads 1 to 8.
constexpr int kMaskSources = 9;

struct FrameInput {
  Seen<KeySet> keysBefore, keysNow;
  Seen<uint32_t> masksBefore[kMaskSources], masksNow[kMaskSources];
  Seen<uint32_t> mouseBefore, mouseNow;
  int mouseX = 0, mouseY = 0;  // in the picture's pixels
  int wheel = 0;               // steps within the last frame
  // Pads and the mouse are read at a frame's end only once a program asked
  // for them, so that a program that never does reads its devices as before.
  bool padsWatched = false;
  bool mouseWatched = false;
};

FrameInput& Frames();
// Whether frames are kept: between LibInit and LibEnd.
bool FramesKept();
// Ends the frame (ProcessMessage on the main thread, after the keyboard's refresh).
void EndInputFrame();
// Start reading pads or the mouse at each frame's end; the frame under way
// shows no edges of them.
void WatchPads();
void WatchMouse();
// The mouse's part of a frame's end.
void EndMouseFrame();

}  // namespace gamelib
