// The graphics area's state in one record: the screen mode and device, the
// graph tables, the draw state and the decoders added to the built-in ones.
// CurrentScreenMode(), Device(), Graphs(), Draw() and AddedDecoders() are
// parts of it.
#pragma once

#include "graphics/decoders/decoders.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph_state.h"
#include "graphics/screen_state.h"

namespace gamelib {

struct GraphicsState {
  ScreenMode mode;
  ScreenDevice device;
  GraphState graphs;
  DrawState draw;
  RegisteredDecoders decoders;
};

GraphicsState& Graphics();

// Puts the area back as a fresh process has it. It forgets, it frees
// nothing: only after the display and the graph manager have gone down.
void ResetGraphics();

}  // namespace gamelib
