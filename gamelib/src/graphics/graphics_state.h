// The graphics area's state in one record: the screen mode and device, the
// graph tables, the draw state and the decoders added to the built-in ones.
// CurrentScreenMode(), Device(), Graphs() and Draw() are parts of it.
#pragma once

#include "graphics/decoders/decoders.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph_state.h"
#include "graphics/screen_device.h"

namespace gamelib {

constexpr int kMaxRegisteredDecoders = 16;

struct GraphicsState {
  ScreenMode mode;
  ScreenDevice device;
  bool use3D = true;  // the option; off makes the next start-up use the software screen
  GraphState graphs;
  DrawState draw;
  int fastCopies = 0;  // draws that took the plain copy path
  ImageDecoder decoders[kMaxRegisteredDecoders] = {};
  int decoderCount = 0;
};

GraphicsState& Graphics();

// Puts the area back as a fresh process has it. It forgets, it frees
// nothing: only after the display and the graph manager have gone down.
void ResetGraphics();

}  // namespace gamelib
