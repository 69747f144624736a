// Creating and deleting graphs, their 2D images and surface data.
#include <cstring>

#include "core/alloc.h"
#include "core/log.h"
#include "graphics/color.h"
#include "graphics/display_link.h"
#include "graphics/graph/graph_state.h"
#include "graphics_text.h"
#include "workers.h"

namespace gamelib {
namespace {

// The depth of a graph that asks for none: the requested screen depth, 16 while unset.
int DefaultGraphBits() {
  const int bits = RequestedColorBits();
  return bits == 0 ? 16 : bits;
}

// Only 16-bit graphs get a 16-bit MEMIMG; any other depth is stored as a 32-bit one.
int MemImgKindFor(const ImageSurface& s) { return s.flags.colorBits == 16 ? MEMIMG_16BIT : MEMIMG_32BIT; }

// Builds the store as a MEMIMG of the surface's own kind. A mask surface gets an 8-bit mask image
// with no key, palette or alpha. Returns 0, or what LogFailure gives.
int CreateMemImgStore(ImageSurface* s) {
  const uint32_t rgb = s->colorKey;
  int result;
  if (s->flags.mask) {
    result = MemImgCreate(&s->image, s->width, s->height, MEMIMG_MASK8, 0, 0, 0, 1);
  } else {
    const int kind = MemImgKindFor(*s);
    // A palette surface's key is the fixed 0xFFFF. Otherwise the 0xRRGGBB colour key, split into
    // its bytes, is converted to the MEMIMG's pixel format with alpha 255, so it can be compared
    // with stored pixels as they are.
    const uint32_t key = s->flags.palette ? 0xFFFF
                                          : ColorForFormat(*MemImgFormat(kind, s->flags.alpha, 0), rgb >> 16,
                                                           rgb >> 8, rgb, 255);
    result = MemImgCreate(&s->image, s->width, s->height, kind, key, s->flags.palette, s->flags.alpha, 1);
  }
  if (result != 0) return LogFailure(graphics_text::kMemImgFailed);
  return 0;
}

// On this platform every surface lies in system memory.
int CreatePlainStore(ImageSurface* s) {
  const ColorFormat& format = ScreenColorFormat();
  // A format that reports 0 bytes a pixel is treated as 1 byte, so the pitch and the allocation
  // stay above zero for any positive width.
  const int bytes = format.PixelByte ? format.PixelByte : 1;
  const uint32_t rgb = s->colorKey;
  // On an 8-bit screen the key is 0; otherwise the key colour is converted to the screen's pixel
  // format.
  const uint32_t key = format.ColorBitDepth == 8 ? 0 : ColorForFormat(format, rgb >> 16, rgb >> 8, rgb, 0);
  const int kind = MemImgKindOfFormat(format);
  // Only the two layouts MemImgKindOfFormat knows get a MEMIMG; any other screen format falls to a
  // plain zeroed buffer.
  if (kind != kNoMemImgKind) {
    // A screen format a MEMIMG can hold: keep the pixels in one, with run tables.
    if (MemImgCreate(&s->image, s->width, s->height, kind, key, 0, 0, 1) != 0) {
      return LogFailure(graphics_text::kSurfaceFailed);
    }
    // The plain surface fields point into the MEMIMG's pixels rather than a buffer of their own;
    // surfaceOnImage records that.
    s->surfaceOnImage = 1;
    s->surface.pixels = s->image.pixels;
    s->surface.pitch = s->image.pitch;
  } else {
    // Rows are rounded up to a multiple of four bytes. Example: width 3 at 2 bytes a pixel gives
    // 6, and (6 + 3) & ~3 = 8.
    const int pitch = (s->width * bytes + 3) & ~3;
    auto* pixels = static_cast<uint8_t*>(GL_ALLOC_ZEROED(static_cast<size_t>(pitch) * s->height));
    if (!pixels) return LogFailure(graphics_text::kSurfaceFailed);
    s->surface.pixels = pixels;
    s->surface.pitch = pitch;
  }
  s->surface.format = format;
  s->surface.colorKey = key;
  s->flags.systemMemory = 1;
  return 0;
}

// The steps go in this order: the pixels go first, then the lost flag tells its owner, then the
// table slot is removed by the handle still held in the record, and only then is the record freed.
void DeleteSurfaceData(ImageSurface* s) {
  ReleaseSurfaceStore(s);
  if (s->lostFlag) *s->lostFlag = 1;
  Graphs().surfaces.Remove(HandleIndex(s->handle));
  GL_FREE(s);
}

// Frees only the record. Its 2D images must already be deleted, as DeleteGraph does, or never have
// been added.
void FreeGraphRecord(GraphRecord* g) {
  if (g->lostFlag) *g->lostFlag = 1;
  Graphs().graphs.Remove(HandleIndex(g->handle));
  GL_FREE(g);
}

// The first half of graph creation: the record without pixels.
GraphRecord* NewGraphRecord(int width, int height, int alpha, int palette) {
  GraphState& st = Graphs();
  // Running out of graph slots or memory goes to FatalExit; no error code is returned to the
  // caller.
  if (st.graphs.Full()) FatalExit(graphics_text::kTooManyGraphs);
  auto* g = static_cast<GraphRecord*>(GL_ALLOC_ZEROED(sizeof(GraphRecord)));
  if (!g) FatalExit(graphics_text::kNoMemory);
  g->width = width;
  g->height = height;
  const GraphOptions& o = st.options;
  // No hardware 3D path on this platform: every graph is 2D.
  g->flags.texture = 0;
  // With drawValid set in the options, the alpha argument and the alphaTest and mask options are
  // ignored, and those flags keep the zeroed allocation's 0.
  if (o.drawValid) {
    g->flags.drawValid = 1;
  } else {
    g->flags.alpha = static_cast<uint8_t>(alpha != 0);
    g->flags.alphaTest = static_cast<uint8_t>(o.alphaTest != 0);
    g->flags.mask = static_cast<uint8_t>(o.mask != 0);
  }
  // colorBits 0 in the options means the screen's requested depth, or 16 while that is unset.
  g->flags.colorBits = static_cast<uint8_t>(o.colorBits ? o.colorBits : DefaultGraphBits());
  g->flags.systemMemory = static_cast<uint8_t>(o.systemMemory != 0);
  g->flags.palette = static_cast<uint8_t>(palette != 0);
  g->handle = st.graphs.Add(g);
  return g;
}

}  // namespace

// Empties the store but keeps the record, its handle and its size, so CreateSurfaceStore can build
// it again later. The depth store goes too, and any lock count is dropped.
void ReleaseSurfaceStore(ImageSurface* s) {
  if (s->depthOn) MemImgFree(&s->depth);
  s->depthOn = 0;
  if (HasImage(*s)) {
    MemImgFree(&s->image);
  } else if (s->surface.pixels) {
    GL_FREE(s->surface.pixels);
  }
  s->surface.pixels = nullptr;
  s->surfaceOnImage = 0;
  s->lockCount = 0;
}

// useMemImg, fixed when the surface is created, chooses between a MEMIMG of the surface's own
// format and a store in the screen's format.
int CreateSurfaceStore(ImageSurface* s) { return s->useMemImg ? CreateMemImgStore(s) : CreatePlainStore(s); }

int CreateSurfaceData(int width, int height, const GraphFlags& flags) {
  GraphState& st = Graphs();
  if (st.surfaces.Full()) return LogFailure(graphics_text::kTooManySurfaces);
  auto* s = static_cast<ImageSurface*>(GL_ALLOC_ZEROED(sizeof(ImageSurface)));
  if (!s) return LogFailure(graphics_text::kNoSurfaceRecord);
  s->flags = flags;
  // A surface without the texture flag is made drawable and loses the alpha test. With alpha or a
  // mask it is also put in system memory, which then selects a MEMIMG below.
  if (!flags.texture) {
    s->flags.alphaTest = 0;
    s->flags.drawValid = 1;
    if (flags.alpha || flags.mask) s->flags.systemMemory = 1;
  }
  s->useMemImg = (s->flags.systemMemory || SoftwareScreenOn()) ? 1 : 0;
  s->width = static_cast<uint16_t>(width);
  s->height = static_cast<uint16_t>(height);
  s->refCount = 1;
  // The colour key is a snapshot of the library-wide transparent colour. CreateGraphFromImages may
  // have swapped that colour in just for this creation.
  s->colorKey = Graphs().transparentColor;
  // The handle is taken before the store is built, so a failing store can be undone by
  // DeleteSurfaceData, which removes the slot by this handle.
  s->handle = st.surfaces.Add(s);
  if (CreateSurfaceStore(s) != 0) {
    DeleteSurfaceData(s);
    return -1;
  }
  return s->handle;
}

// A parentImage of -1 asks for a new store of width by height. Any other handle shares that
// image's store, in which this image starts at surfaceX, surfaceY. A handle that finds no image or
// no surface also falls back to a new store.
int AddSurface2D(int width, int height, int x, int y, int graph, int parentImage, int surfaceX, int surfaceY,
                 const GraphFlags& flags) {
  GraphState& st = Graphs();
  if (!DisplayObjectExists()) return LogFailure(graphics_text::kNotInitialised);
  if (st.images.Full()) return LogFailure(graphics_text::kTooManyImages);
  auto* img = static_cast<Image2DRecord*>(GL_ALLOC_ZEROED(sizeof(Image2DRecord)));
  if (!img) return LogFailure(graphics_text::kNoImageMemory);
  Image2DRecord* parent = parentImage == -1 ? nullptr : Image2DFromHandle(parentImage);
  ImageSurface* shared = parent ? SurfaceFromHandle(parent->surface) : nullptr;
  if (shared) {
    // Each image that shares a store holds one reference to it; Delete2DImage frees the store when
    // the count reaches 0.
    ++shared->refCount;
    img->surface = shared->handle;
  } else {
    img->surface = CreateSurfaceData(width, height, flags);
    if (img->surface == -1) {
      GL_FREE(img);
      return LogFailure(graphics_text::kNoImageMemory);
    }
  }
  img->x = static_cast<int16_t>(x);
  img->y = static_cast<int16_t>(y);
  img->graph = graph;
  img->surfaceX = static_cast<uint16_t>(surfaceX);
  img->surfaceY = static_cast<uint16_t>(surfaceY);
  img->width = static_cast<uint16_t>(width);
  img->height = static_cast<uint16_t>(height);
  img->handle = st.images.Add(img);
  // The image is listed in its graph only while the graph has fewer than kMaxGraphImages images.
  if (GraphRecord* g = GraphFromHandle(graph); g && g->imageCount < kMaxGraphImages) {
    g->images[g->imageCount++] = img->handle;
  }
  return img->handle;
}

void Delete2DImage(int handle) {
  Image2DRecord* img = Image2DFromHandle(handle);
  if (!img) return;
  // The store reference is dropped first; the last image holding it deletes it.
  if (ImageSurface* s = SurfaceFromHandle(img->surface); s && --s->refCount <= 0) DeleteSurfaceData(s);
  if (img->lostFlag) *img->lostFlag = 1;
  Graphs().images.Remove(HandleIndex(handle));
  GL_FREE(img);
}

int CreateGraph(int width, int height, int alpha, int palette) {
  // While the restore callback runs, creation returns 0 without making anything.
  if (Graphs().reloading) return 0;
  // The 2D image and the store hold their sizes in 16 bits.
  if (width < 1 || height < 1 || width > kMaxGraphSide || height > kMaxGraphSide) {
    return LogFailure(graphics_text::kGraphFailed);
  }
  // NewGraphRecord does not return failure here; only the surface step can fail. On that failure
  // the record is freed, and it has no images yet.
  GraphRecord* g = NewGraphRecord(width, height, alpha, palette);
  if (AddSurface2D(width, height, 0, 0, g->handle, -1, 0, 0, g->flags) == -1) {
    LogFailure(graphics_text::kGraphFailed);
    FreeGraphRecord(g);
    return -1;
  }
  return g->handle;
}

int DeleteGraph(int handle, int logFlag) {
  if (Graphs().reloading) return 0;
  GraphRecord* g = GraphFromHandle(handle);
  if (!g) return -1;
  // The images go first, each dropping its store reference. The record is freed last, because the
  // log line reads its fileName.
  for (int i = 0; i < g->imageCount; ++i) Delete2DImage(g->images[i]);
  if (logFlag) LogFormat(graphics_text::kGraphDeleted, g->fileName);
  FreeGraphRecord(g);
  return 0;
}

void DeleteAllGraphs(int logFlag) {
  GraphState& st = Graphs();
  // Slots are scanned up to highWater, and empty slots are skipped.
  for (int i = 0; i < st.graphs.highWater; ++i) {
    if (GraphRecord* g = st.graphs.slots[i]) DeleteGraph(g->handle, logFlag);
  }
}

void DeleteProgramGraphs() {
  GraphState& st = Graphs();
  for (int i = 0; i < st.graphs.highWater; ++i) {
    // Graphs flagged fontScreen survive this sweep.
    if (GraphRecord* g = st.graphs.slots[i]; g && !g->fontScreen) DeleteGraph(g->handle, 0);
  }
}

void DeleteAll2DImages() {
  GraphState& st = Graphs();
  for (int i = 0; i < st.images.highWater; ++i) {
    if (Image2DRecord* img = st.images.slots[i]) Delete2DImage(img->handle);
  }
}

// A rectangle that does not start inside the source, or has no size, would
// refer to pixels outside the shared store: refused.
int DeriveGraph(int x, int y, int width, int height, int source) {
  if (Graphs().reloading) return 0;
  GraphRecord* src = GraphFromHandle(source);
  // The new graph's pixels are the source's first image, so a source without images cannot be
  // derived from.
  if (!src || src->imageCount < 1) return -1;
  if (x < 0 || y < 0 || x >= src->width || y >= src->height || width <= 0 || height <= 0) return -1;
  // Compared as what is left of the source, so that a huge size cannot wrap.
  if (width > src->width - x) width = src->width - x;
  // Example: a source 80 high, with y 70 and height 50, leaves 10 rows, so height becomes 10.
  if (height > src->height - y) height = src->height - y;
  Image2DRecord* parent = Image2DFromHandle(src->images[0]);
  if (!parent) return -1;
  GraphRecord* g = NewGraphRecord(width, height, src->flags.alpha, src->flags.palette);
  std::memcpy(g->fileName, src->fileName, sizeof g->fileName);
  std::memcpy(g->directory, src->directory, sizeof g->directory);
  // The flags are copied after creation and replace those NewGraphRecord set from the current
  // options, so the derived graph matches its source.
  g->flags = src->flags;
  g->reverse = src->reverse;
  // Offsets add up, so a graph derived from a derived graph still knows its place in the file.
  // Example: a source at sourceX 10 derived at x 5 gives 15, which the reload uses to cut the file
  // again.
  g->sourceX = src->sourceX + x;
  g->sourceY = src->sourceY + y;
  // The new image shares the parent's store, starting at the parent's own offset plus x, y; no
  // pixels are copied.
  if (AddSurface2D(width, height, 0, 0, g->handle, parent->handle, parent->surfaceX + x, parent->surfaceY + y,
                   g->flags) == -1) {
    LogFailure(graphics_text::kDeriveFailed);
    FreeGraphRecord(g);
    return -1;
  }
  return g->handle;
}

GraphHandle DoDeriveImage(int srcX, int srcY, int width, int height, GraphHandle source) {
  // During a reload the handle check is skipped, and DeriveGraph then returns 0 at once.
  if (!Graphs().reloading && !GivenGraph(source)) return -1;
  return DeriveGraph(srcX, srcY, width, height, source);
}

}  // namespace gamelib
