#include "graphics/graphics_state.h"

#include <memory>

namespace gamelib {
namespace {
// Constant-initialised: the megabyte of handle slots stays untouched until used.
constinit GraphicsState g_graphics;
}  // namespace

GraphicsState& Graphics() { return g_graphics; }
ScreenMode& CurrentScreenMode() { return g_graphics.mode; }
ScreenDevice& Device() { return g_graphics.device; }
GraphState& Graphs() { return g_graphics.graphs; }
DrawState& Draw() { return g_graphics.draw; }
RegisteredDecoders& AddedDecoders() { return g_graphics.decoders; }

void ResetGraphics() {
  // Made anew in place: the record is too large for a temporary.
  std::destroy_at(&g_graphics);
  std::construct_at(&g_graphics);
}

}  // namespace gamelib
