// The graph layer's library-wide state (internal to graphics/graph and drawing).
#pragma once

#include "graphics/graph/graph.h"
#include "core/slot_table.h"

namespace gamelib {

struct GraphState {
  SlotTable<GraphRecord, kGraphTableSize, HandleKind::Graph> graphs;
  SlotTable<Image2DRecord, kImage2DTableSize, HandleKind::Image2D> images;
  SlotTable<ImageSurface, kSurfaceTableSize, HandleKind::SurfaceData> surfaces;
  GraphOptions options;
  int running = 0;
  // Kept across the manager's resets.
  int reloading = 0;  // the restore callback is running: creating and drawing calls do nothing
  uint32_t transparentColor = 0;
  GraphRestoreCallback restoreCallback = nullptr;
};

GraphState& Graphs();

// Deletes a 2D image; its surface data goes with its last image.
void Delete2DImage(int handle);
int CreateSurfaceData(int width, int height, const GraphFlags& flags);
void ReleaseSurfaceStore(ImageSurface* surface);
int CreateSurfaceStore(ImageSurface* surface);

}  // namespace gamelib
