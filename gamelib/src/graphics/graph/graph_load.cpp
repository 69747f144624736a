// Loading graphs from image files, remembering where they came from, and
// reloading them after the display lost their pixels.
#include <cstring>

#include "core/log.h"
#include "core/message.h"
#include "files/file_access.h"
#include "graphics/decoders/decoders.h"
#include "graphics/graph/graph_state.h"
#include "graphics_text.h"
#include "workers.h"

namespace gamelib {

namespace {

// Decodes one file, mirrored with reverse; false when it cannot be opened or
// no decoder takes it.
bool DecodeOneFile(const char* path, bool reverse, DecodedImage* image) {
  OwnedStream file(path);
  if (!file.IsOpen() || DecodeImageStream(file, image) != 0) return false;
  // Mirroring follows decoding, so a picture and its companion alpha are mirrored alike.
  if (reverse) MirrorDecodedImage(image);
  return true;
}

}  // namespace

// Both outputs are zeroed first, so on any result they hold a decoded picture or nothing. The
// companion alpha file is looked for only after the main file decodes. A companion that is missing
// or fails to decode leaves the result at kDecodedWithoutAlpha.
DecodedFiles DecodeImageFile(const char* path, bool reverse, DecodedImage* image, DecodedImage* alpha) {
  std::memset(image, 0, sizeof *image);
  if (alpha) std::memset(alpha, 0, sizeof *alpha);
  if (!DecodeOneFile(path, reverse, image)) return kDecodedNothing;
  char companion[512];
  if (!alpha || !CompanionAlphaPath(path, companion, sizeof companion)) return kDecodedWithoutAlpha;
  return DecodeOneFile(companion, reverse, alpha) ? kDecodedWithAlpha : kDecodedWithoutAlpha;
}

int RecordGraphFileName(int graph, const char* path) {
  GraphRecord* g = GraphFromHandle(graph);
  if (!g || !path) return -1;
  // strncpy leaves a name that fills the buffer unterminated, hence the explicit last byte; a
  // longer path is cut.
  std::strncpy(g->fileName, path, sizeof g->fileName - 1);
  g->fileName[sizeof g->fileName - 1] = 0;
  // The current directory is stored with the name, because ReloadOne changes to it before decoding
  // the name again. If the directory cannot be read, it is left empty.
  if (FileAccess().getCurrentDirectory(g->directory, sizeof g->directory) != 0) g->directory[0] = 0;
  return 0;
}

int LoadGraphFile(const char* path, int reverse) {
  if (Graphs().reloading) return -1;
  WaitWhileInactive();
  DecodedImage image, alpha;
  const DecodedFiles decoded = DecodeImageFile(path, reverse != 0, &image, &alpha);
  if (decoded != kDecodedNothing) {
    // The companion alpha is passed on only when it decoded.
    const int handle = CreateGraphFromImages(image, decoded == kDecodedWithAlpha ? &alpha : nullptr);
    if (GraphRecord* g = handle == -1 ? nullptr : GraphFromHandle(handle)) {
      RecordGraphFileName(handle, path);
      g->reverse = reverse;
    }
    ReleaseDecodedImage(&image);
    ReleaseDecodedImage(&alpha);
    return handle;
  }
  // The file is opened again only to choose the message: one that cannot be opened, or one no
  // decoder took.
  if (!OwnedStream(path).IsOpen()) return LogFailureFormat(graphics_text::kNoGraphFile, path);
  // Files no decoder takes would go to movie playback, which this system lacks.
  LogFailureFormat(graphics_text::kGraphLoadFailed, path);
  return -1;
}

namespace {

// Holds the last decoded file, keyed by name, directory and mirroring. Graphs in neighbouring
// slots cut from the same file then decode it only once.
struct ReloadCache {
  bool have = false;
  bool decoded = false;
  char fileName[256];
  char directory[260];
  int reverse = 0;
  DecodedFiles result = kDecodedNothing;
  DecodedImage image{}, alpha{};

  void Release() {
    ReleaseDecodedImage(&image);
    ReleaseDecodedImage(&alpha);
  }
};

bool SameSource(const ReloadCache& c, const GraphRecord& g) {
  return c.have && c.reverse == g.reverse && std::strcmp(c.fileName, g.fileName) == 0 &&
         std::strcmp(c.directory, g.directory) == 0;
}

void ReloadOne(GraphRecord* g, ReloadCache* cache) {
  // Only a change of source releases the previous decode. Graphs of one file that are separated by
  // other files are decoded again each time.
  if (!SameSource(*cache, *g)) {
    cache->Release();
    cache->have = true;
    std::memcpy(cache->fileName, g->fileName, sizeof cache->fileName);
    std::memcpy(cache->directory, g->directory, sizeof cache->directory);
    cache->reverse = g->reverse;
    // The stored name is opened relative to the directory it was loaded from.
    FileAccess().setCurrentDirectory(g->directory);
    LogFormat(graphics_text::kReloading, g->directory, g->fileName);
    cache->result = DecodeImageFile(g->fileName, g->reverse != 0, &cache->image, &cache->alpha);
  }
  if (cache->result == kDecodedNothing) {
    LogFormat(graphics_text::kReloadFailed, g->directory, g->fileName);
    // reloadPending is cleared on failure too, so a file that failed is not tried again in this
    // pass.
    g->reloadPending = 0;
    return;
  }
  // sourceX and sourceY place the graph's rectangle in the file, so a derived graph takes only its
  // own part of the picture.
  TransferImageToGraph(g->handle, cache->image, cache->result == kDecodedWithAlpha ? &cache->alpha : nullptr, g->sourceX,
                       g->sourceY);
  g->reloadPending = 0;
}

}  // namespace

void DefaultGraphReload() {
  LogText(graphics_text::kRestoring);
  char saved[260] = "";
  // The current directory is saved because ReloadOne changes it for each graph. It is put back at
  // the end only if it could be read.
  const bool haveSaved = FileAccess().getCurrentDirectory(saved, sizeof saved) == 0;
  GraphState& st = Graphs();
  ReloadCache cache;
  for (int i = 0; i < st.graphs.highWater; ++i) {
    GraphRecord* g = st.graphs.slots[i];
    if (!g || !g->reloadPending || g->fileName[0] == 0) continue;
    // Names longer than the limits are skipped rather than reloaded.
    if (std::strlen(g->fileName) > kGraphFileNameMax || std::strlen(g->directory) > kGraphDirectoryMax) continue;
    ReloadOne(g, &cache);
  }
  cache.Release();
  if (haveSaved) FileAccess().setCurrentDirectory(saved);
}

void ReloadAllGraphs() {
  GraphState& st = Graphs();
  for (int i = 0; i < st.graphs.highWater; ++i) {
    // Every live graph is marked; the default callback skips those without a file name.
    if (GraphRecord* g = st.graphs.slots[i]) g->reloadPending = 1;
  }
  if (!st.restoreCallback) st.restoreCallback = DefaultGraphReload;
  // While reloading is set, creating, loading, deriving and deleting graphs return early.
  st.reloading = 1;
  st.restoreCallback();
  st.reloading = 0;
}

void ReleaseGraphSurfaces() {
  GraphState& st = Graphs();
  for (int i = 0; i < st.surfaces.highWater; ++i) {
    ImageSurface* s = st.surfaces.slots[i];
    // A made picture's pixels are the game's drawing and have no file to
    // come back from: they stay where they are.
    if (s && !s->useMemImg && !s->madeToDraw) ReleaseSurfaceStore(s);
  }
}

void RecreateGraphSurfaces() {
  GraphState& st = Graphs();
  for (int i = 0; i < st.surfaces.highWater; ++i) {
    ImageSurface* s = st.surfaces.slots[i];
    // Only plain stores that were released are built again, blank; the reload refills their
    // pixels.
    if (s && !s->useMemImg && !s->surface.pixels) CreateSurfaceStore(s);
  }
}

GraphHandle DoLoadImageFile(const char* path) { return path ? LoadGraphFile(path, 0) : -1; }

}  // namespace gamelib
