// The graph manager's start-up and shutdown, which also set the draw state
// and the fonts going, and its steps in the library's start-up.
#include "graphics/graph_manager.h"

#include "core/handles.h"
#include "core/log.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph_state.h"
#include "graphics_text.h"
#include "text/font_record.h"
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

}  // namespace gamelib
