// Pictures the game makes to draw into, the size of any picture, and the
// deletion of one picture.
#include "core/failure.h"
#include "core/log.h"
#include "graphics/decoders/decoded_image.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph_state.h"
#include "graphics_text.h"
#include "workers.h"

namespace gamelib {
namespace {

bool SizeAllowed(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // The product is taken in size_t, so large sides do not overflow int before being compared with
  // the budget.
  return static_cast<size_t>(width) * static_cast<size_t>(height) * kStoreBytesPerPixel <= kImageMemoryBudget;
}

}  // namespace

bool GraphTakesCover(int graph) {
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  // True only for pictures whose surface has madeToDraw set, as DoMakeImage sets it.
  return GraphStore(graph, &part, &s) && s->madeToDraw;
}

GraphHandle DoMakeImage(int width, int height, int alpha) {
  if (!GraphManagerRunning() || ReloadingGraphs()) return -1;
  if (!SizeAllowed(width, height)) return LogFailureFormat(graphics_text::kMakeImageSize, width, height);
  const int graph = CreateGraph(width, height, alpha ? 1 : 0, 0);
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  if (graph == -1 || !GraphStore(graph, &part, &s)) return -1;
  // madeToDraw must be set before ClearGraph, which then fills a picture without alpha with its
  // colour key instead of 0.
  s->madeToDraw = 1;
  ClearGraph(graph);
  return graph;
}

int DoGetImageSize(GraphHandle graph, int* width, int* height) {
  const GraphRecord* g = GivenGraph(graph);
  if (!g) return -1;
  if (width) *width = g->width;
  if (height) *height = g->height;
  return 0;
}

int DoDeleteImage(GraphHandle graph) {
  if (!GraphManagerRunning()) return -1;
  // During a reload deletion does nothing but reports success.
  if (ReloadingGraphs()) return 0;
  const GraphRecord* g = GivenGraph(graph);
  if (!g) return -1;
  // Graphs flagged fontScreen cannot be deleted through this call.
  if (g->fontScreen) return NoteFailure(graphics_text::kLibraryGraph);
  const bool wasTarget = CurrentDrawTarget() == graph;
  DeleteGraph(graph, 0);
  // When the deleted graph was the draw target, drawing moves to DRAW_TARGET_BACK, so the freed
  // handle is not left selected.
  if (wasTarget) SelectDrawTarget(DRAW_TARGET_BACK);
  return 0;
}

}  // namespace gamelib
