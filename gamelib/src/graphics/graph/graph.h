// Graph handles and their three layers: the graph record, its 2D image (a
// rectangle inside a surface) and the surface data (the pixel store, shared
// by derived graphs and counted).
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "graphics/decoders/decoded_image.h"
#include "graphics/memimg.h"

namespace gamelib {

constexpr int kGraphTableSize = 32768;
constexpr int kImage2DTableSize = 32768;
constexpr int kSurfaceTableSize = 65536;
constexpr int kMaxGraphImages = 64;
constexpr int kMaxGraphSide = 65535;
constexpr int kGraphFileNameMax = 64;
constexpr int kGraphDirectoryMax = 128;

// The eight creation flag bytes, in their stored order.
struct GraphFlags {
  uint8_t texture;
  uint8_t alpha;
  uint8_t drawValid;
  uint8_t systemMemory;
  uint8_t alphaTest;
  uint8_t colorBits;
  uint8_t mask;
  uint8_t palette;
};

struct GraphRecord {
  int check;
  int handle;
  int* lostFlag;
  GraphFlags flags;
  int reverse;
  int width, height;
  char fileName[256];   // longer than kGraphFileNameMax: never reloaded
  char directory[260];  // longer than kGraphDirectoryMax: never reloaded
  int sourceX, sourceY;
  int reloadPending;
  int fontScreen;  // a font's drawing screen: it lives and goes with its font
  int imageCount;
  int images[kMaxGraphImages];
};

struct Image2DRecord {
  int check;
  int handle;
  int* lostFlag;
  int16_t x, y;  // inside the graph
  int graph;
  uint16_t surfaceX, surfaceY;  // a store is at most 65535 pixels wide and high
  uint16_t width, height;
  int surface;
};

// A plain off-screen surface in the screen's format (what a display surface
// is on this platform): system memory, colour key in the screen's format.
struct PlainSurface {
  uint8_t* pixels;
  int pitch;
  ColorFormat format;
  uint32_t colorKey;
};

struct ImageSurface {
  int check;
  int handle;
  int* lostFlag;
  GraphFlags flags;
  int useMemImg;
  MEMIMG image;          // use-MEMIMG records; also behind a plain surface of a MEMIMG-shaped screen format
  PlainSurface surface;  // the others
  int surfaceOnImage;    // the plain surface's pixels are image's (which keeps run tables for keyed draws)
  MEMIMG depth;
  int depthOn;
  uint16_t width, height;
  int refCount;
  uint32_t colorKey;  // 0xRRGGBB in force when the record was made
  int lockPitch;
  uint8_t* lockPixels;
  int lockCount;
  int madeToDraw;  // made by the game to draw into: kept across a device loss, its alpha channel takes draws
};

// Whether the store's pixels are described by its MEMIMG.
inline bool HasImage(const ImageSurface& s) { return s.useMemImg || s.surfaceOnImage; }

// ---- lookups (null for an invalid handle) ----
GraphRecord* GraphFromHandle(int handle);
// The same for a handle a public operation was given: a handle that is not a
// graph's is noted as the call's failure (no log line).
GraphRecord* GivenGraph(int handle);
Image2DRecord* Image2DFromHandle(int handle);
ImageSurface* SurfaceFromHandle(int handle);
// The graph's (first) 2D image and its surface data; false when missing.
bool GraphStore(int graph, Image2DRecord** image, ImageSurface** surface);
// The same for a graph already looked up.
bool GraphStoreOf(const GraphRecord& g, Image2DRecord** image, ImageSurface** surface);

// ---- the graph manager's state ----
struct GraphOptions {
  int alphaTest = 1;
  int drawValid = 0;  // the graph-creation flag: graphs usable as draw targets
  int mask = 0;
  int systemMemory = 0;
  int colorBits = 0;  // 0: the requested screen depth
  int transparentFromTopLeft = 0;
};
GraphOptions& GraphCreationOptions();
bool GraphManagerRunning();
// While graphs are reloaded most operations return at once.
bool ReloadingGraphs();
int LiveGraphCount();
int GraphHighWater();
// The library-wide transparent colour as 0xRRGGBB (kept across mode changes).
uint32_t TransparentColorValue();
void SetTransparentColorValue(uint32_t rgb);

// ---- creation and deletion ----
int CreateGraph(int width, int height, int alpha, int palette);
int DeleteGraph(int handle, int logFlag);
void DeleteAllGraphs(int logFlag);
// Every graph but the fonts' drawing screens, without log lines.
void DeleteProgramGraphs();
void DeleteAll2DImages();
int AddSurface2D(int width, int height, int x, int y, int graph, int parentImage, int surfaceX, int surfaceY,
                 const GraphFlags& flags);
int DeriveGraph(int x, int y, int width, int height, int source);
int SetGraphLostFlag(int handle, int* flag);

// Whether a draw onto the graph covers its alpha channel (a picture made to
// draw into); false for every other graph and for the screen.
bool GraphTakesCover(int graph);

// ---- pixels ----
// Fills the graph's pixels with 0, its depth store with 0xFFFF; a picture
// made to draw into without alpha takes its transparent colour instead.
void ClearGraph(int graph);
// Converts the decoded image (and the companion's red channel as alpha) into
// the graph's stores, starting at (sourceX, sourceY) of the decoded image.
int TransferImageToGraph(int graph, const DecodedImage& image, const DecodedImage* alpha, int sourceX,
                         int sourceY);
int CreateGraphFromImages(const DecodedImage& image, const DecodedImage* alpha);
int RecordGraphFileName(int graph, const char* path);
// The internal load: reverse mirrors the images first.
int LoadGraphFile(const char* path, int reverse);

// Lock of a graph's pixels (rect null: the whole graph): 0, -2 when already
// locked (the nesting grows, the stored pointer is returned), -1 on failure.
int LockGraph(int graph, const LibRect* rect, int readOnly, int* pitch, uint8_t** pixels, const ColorFormat** format);
int UnlockGraph(int graph);
int SetDepthStore(int surface, int on);

// The graph-restore callback (replaceable; null restores the default reload).
using GraphRestoreCallback = void (*)();
void SetGraphRestoreCallback(GraphRestoreCallback callback);
void DefaultGraphReload();
// Device loss: every graph's pixel store is released, then made again blank
// (with its colour key); then every graph is marked for reloading and the
// graph-restore callback runs.
void ReleaseGraphSurfaces();
void RecreateGraphSurfaces();
void ReloadAllGraphs();

// A MEMIMG view of a graph's pixels, whatever its store: over the MEMIMG or
// over a plain surface whose format a MEMIMG kind can describe. False when
// neither works (the caller stages through a work image).
bool GraphMemImgView(int graph, MEMIMG* view);
// The MEMIMG kind whose pixels have this format (5:6:5 or X8R8G8B8), else
// kNoMemImgKind.
constexpr int kNoMemImgKind = -1;
int MemImgKindOfFormat(const ColorFormat& format);

}  // namespace gamelib
