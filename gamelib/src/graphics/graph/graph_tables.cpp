// The three tables, their lookups and the manager's library-wide values.
#include "core/failure.h"
#include "core/log.h"
#include "graphics/display_link.h"
#include "graphics/graph/graph_state.h"
#include "graphics_text.h"
#include "workers.h"

namespace gamelib {

GraphOptions& GraphCreationOptions() { return Graphs().options; }
bool GraphManagerRunning() { return Graphs().running != 0; }
bool ReloadingGraphs() { return Graphs().reloading != 0; }
int LiveGraphCount() { return Graphs().graphs.count; }
int GraphHighWater() { return Graphs().graphs.highWater; }

GraphRecord* GraphFromHandle(int handle) { return Graphs().graphs.Find(handle); }

// Works like GraphFromHandle, but a handle that finds nothing is also noted as a failure.
GraphRecord* GivenGraph(int handle) {
  GraphRecord* g = GraphFromHandle(handle);
  if (!g) NoteFailure(graphics_text::kBadGraphHandle);
  return g;
}
Image2DRecord* Image2DFromHandle(int handle) { return Graphs().images.Find(handle); }
ImageSurface* SurfaceFromHandle(int handle) { return Graphs().surfaces.Find(handle); }

bool GraphStore(int graph, Image2DRecord** image, ImageSurface** surface) {
  const GraphRecord* g = GraphFromHandle(graph);
  return g && GraphStoreOf(*g, image, surface);
}

// The store is that of the graph's first image only. A graph without images, or whose image or
// surface is gone, has no store.
bool GraphStoreOf(const GraphRecord& g, Image2DRecord** image, ImageSurface** surface) {
  if (g.imageCount < 1) return false;
  Image2DRecord* img = Image2DFromHandle(g.images[0]);
  ImageSurface* s = img ? SurfaceFromHandle(img->surface) : nullptr;
  if (!s) return false;
  *image = img;
  *surface = s;
  return true;
}

uint32_t TransparentColorValue() { return Graphs().transparentColor; }
// Only the low 24 bits, 0xRRGGBB, are kept.
void SetTransparentColorValue(uint32_t rgb) { Graphs().transparentColor = rgb & 0xFFFFFF; }

int DoSetTransparentColor(int r, int g, int b) {
  // On an 8-bit screen the call changes nothing and still returns 0.
  if (RequestedColorBits() == 8) return 0;
  // Each channel keeps only its low 8 bits: r 300 becomes 44.
  Graphs().transparentColor = static_cast<uint32_t>(r & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
                              static_cast<uint32_t>(b & 0xFF);
  return 0;
}

void SetGraphRestoreCallback(GraphRestoreCallback callback) {
  // A null callback puts back the default reload.
  Graphs().restoreCallback = callback ? callback : DefaultGraphReload;
}

int SetGraphLostFlag(int handle, int* flag) {
  GraphRecord* g = GraphFromHandle(handle);
  if (!g) return -1;
  g->lostFlag = flag;
  // The flag starts at 0 here and is set to 1 when the graph's record is freed.
  if (flag) *flag = 0;
  return 0;
}

}  // namespace gamelib
