// The graph manager's start-up and shutdown, the library hooks of the graph
// layer, and the public graph operations.
#include "core/log.h"
#include "core/subsystems.h"
#include "graphics/display_link.h"
#include "graphics/draw/draw_ops.h"
#include "graphics/graph/graph_state.h"
#include "graphics_text.h"
#include "workers.h"

namespace gamelib {

int InitGraphManager() {
  LogText(graphics_text::kManagerInit);
  DeleteAllGraphs(0);
  DeleteAll2DImages();
  GraphState& st = Graphs();
  const int keptColorBits = st.options.colorBits;
  st.graphs.Clear();
  st.images.Clear();
  st.surfaces.Clear();
  st.options = GraphOptions{};
  st.options.colorBits = keptColorBits;
  ResetCheckNumber(HandleKind::Graph, 0);
  ResetCheckNumber(HandleKind::Image2D, 0);
  ResetCheckNumber(HandleKind::SurfaceData, 0);
  if (!st.restoreCallback) st.restoreCallback = DefaultGraphReload;
  st.running = 1;
  ResetDrawState();
  DeleteAll2DImages();
  // No hardware 3D path on this platform: the 2D path draws everything.
  LogText(graphics_text::kNo3D);
  InitFontSystem();
  LogText(graphics_text::kManagerInitDone);
  return 0;
}

void TermGraphManager() {
  DeleteAllGraphs(0);
  TermFontSystem();
  Graphs().running = 0;
  LogText(graphics_text::kManagerEndDone);
}

void InstallDefaultGraphRestore() { Graphs().restoreCallback = DefaultGraphReload; }

// The first use of the drawing layer at start-up: a draw-target graph is made,
// selected and thrown away again.
void FirstDrawingUse() {
  GraphOptions& o = GraphCreationOptions();
  o.drawValid = 1;
  const int graph = CreateGraph(256, 256, 0, 0);
  o.drawValid = 0;
  DoSetDrawTarget(graph);
  DoSetDrawTarget(DRAW_TARGET_FRONT);
  DeleteGraph(graph, 0);
}

// Graph stores live in system memory here; a store that lost its pixels (a
// released plain surface) comes back blank, to be refilled by the reload.
void RestoreLostGraphs() {
  RestoreDisplaySurfaces();
  RecreateGraphSurfaces();
}

int DoSetTransparentColor(int r, int g, int b) {
  if (RequestedColorBits() == 8) return 0;
  Graphs().transparentColor = static_cast<uint32_t>(r & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
                              static_cast<uint32_t>(b & 0xFF);
  return 0;
}

GraphHandle DoDeriveImage(int srcX, int srcY, int width, int height, GraphHandle source) {
  return DeriveGraph(srcX, srcY, width, height, source);
}

GraphHandle DoLoadImageFile(const char* path) { return path ? LoadGraphFile(path, 0) : -1; }

}  // namespace gamelib
