// Pixels of graphs: transfer of decoded images, locks, depth stores and MEMIMG
// views for the renderer.
#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "graphics/color.h"
#include "graphics/graph/graph_state.h"
#include "graphics/graph/pixel_convert.h"
#include "graphics_text.h"

namespace gamelib {
namespace {

// Returns the first pixel of the whole store, with its row pitch and bytes a pixel. These come
// from the MEMIMG or from the plain buffer, as useMemImg says.
uint8_t* StoreOrigin(const ImageSurface& s, int* pitch, int* bytes) {
  if (s.useMemImg) {
    *pitch = s.image.pitch;
    *bytes = MemImgPixelBytes(s.image.kind, s.image.paletteFlag, s.image.alphaFlag);
    return s.image.pixels;
  }
  *pitch = s.surface.pitch;
  *bytes = s.surface.format.PixelByte ? s.surface.format.PixelByte : 1;
  return s.surface.pixels;
}

const ColorFormat& StoreFormat(const ImageSurface& s) { return s.useMemImg ? *s.image.format : s.surface.format; }

// A palette MEMIMG keeps the one-byte pixels as they are; its entry i is the
// pixel value i converted as every other pixel is (a palette image's entry i,
// or what the masks of an 8-bit format make of i), and its colour key the
// first entry equal to the transparent colour.
void TransferPalette(ImageSurface* s, const DecodedImage& img, int sx, int sy, int w, int h, uint8_t* dst,
                     int pitch) {
  // Palette indices are copied unchanged, w bytes a row.
  for (int y = 0; y < h; ++y) {
    std::memcpy(dst + static_cast<size_t>(y) * pitch, img.pixels + static_cast<size_t>(sy + y) * img.pitch + sx, w);
  }
  const ColorFormat& f = *s->image.format;
  uint32_t key = 0;
  bool found = false;
  for (int i = 0; i < 256; ++i) {
    const uint8_t value = static_cast<uint8_t>(i);
    const PixelChannels c = ReadPixel(img.format, &value);
    s->image.palette[i] = PackPixel(f, c);
    // A picture with no entry equal to the colour key gets key 0.
    if (!found && Rgb8(c) == s->colorKey) key = static_cast<uint32_t>(i), found = true;
  }
  s->image.paletteCount = 256;
  s->image.transColor = key;
}

void TransferOne(const Image2DRecord& part, ImageSurface* s, const DecodedImage& img, const DecodedImage* alpha,
                 int sourceX, int sourceY) {
  // Source coordinates are the graph's place in the file plus this part's offset. The destination
  // is the part's place in the store it may share.
  int sx = sourceX + part.x, sy = sourceY + part.y, dx = part.surfaceX, dy = part.surfaceY;
  int w = part.width, h = part.height;
  // The file may have changed since the graph was made: stay inside both.
  if (sx < 0) w += sx, dx -= sx, sx = 0;
  if (sy < 0) h += sy, dy -= sy, sy = 0;
  w = std::min(w, img.width - sx);
  h = std::min(h, img.height - sy);
  // A companion alpha smaller than the picture limits the rectangle too.
  if (alpha) w = std::min(w, alpha->width - sx), h = std::min(h, alpha->height - sy);
  if (w <= 0 || h <= 0) return;
  int pitch = 0, bytes = 0;
  uint8_t* origin = StoreOrigin(*s, &pitch, &bytes);
  if (!origin) return;
  uint8_t* dst = origin + static_cast<size_t>(dy) * pitch + static_cast<size_t>(dx) * bytes;
  // Only a palette MEMIMG fed one-byte pixels keeps the indices; anything else is converted into
  // the store's format.
  if (s->useMemImg && s->image.paletteFlag && img.format.PixelByte == 1) {
    TransferPalette(s, img, sx, sy, w, h, dst, pitch);
  } else {
    ConvertImageRect(img, alpha, sx, sy, w, h, dst, pitch, StoreFormat(*s));
  }
  // The MEMIMG's run tables follow the pixel contents, so they are rebuilt after each write.
  if (HasImage(*s)) MemImgUpdateTables(&s->image);
}

}  // namespace

int MemImgKindOfFormat(const ColorFormat& f) {
  // Only these exact 16-bit 5-6-5 and 32-bit alpha-free 8-8-8 layouts map to a MEMIMG kind.
  if (f.ColorBitDepth == 16 && f.RedMask == 0xF800 && f.GreenMask == 0x07E0 && f.BlueMask == 0x001F) return MEMIMG_16BIT;
  if (f.ColorBitDepth == 32 && f.RedMask == 0xFF0000 && f.GreenMask == 0xFF00 && f.BlueMask == 0xFF &&
      f.AlphaMask == 0) {
    return MEMIMG_32BIT;
  }
  return kNoMemImgKind;
}

int TransferImageToGraph(int graph, const DecodedImage& image, const DecodedImage* alpha, int sourceX,
                         int sourceY) {
  GraphRecord* g = GraphFromHandle(graph);
  if (!g || !image.pixels) return -1;
  // Each image of the graph is filled from its own part of the picture; images whose records are
  // gone are skipped.
  for (int i = 0; i < g->imageCount; ++i) {
    Image2DRecord* part = Image2DFromHandle(g->images[i]);
    ImageSurface* s = part ? SurfaceFromHandle(part->surface) : nullptr;
    if (s) TransferOne(*part, s, image, alpha, sourceX, sourceY);
  }
  return 0;
}

int CreateGraphFromImages(const DecodedImage& image, const DecodedImage* alpha) {
  uint32_t& transparent = Graphs().transparentColor;
  const uint32_t saved = transparent;
  // With transparentFromTopLeft, the top-left pixel's colour becomes the transparent colour just
  // for this creation, so the new surfaces take it as their key. The previous value is put back at
  // the end.
  if (GraphCreationOptions().transparentFromTopLeft && image.pixels) {
    transparent = Rgb8(ReadPixel(image.format, image.pixels));
  }
  int handle = -1;
  // A companion alpha of a different size makes the call return -1 without creating a graph.
  if (!alpha || (alpha->width == image.width && alpha->height == image.height)) {
    const bool hasAlpha = image.format.AlphaWidth != 0 || alpha != nullptr;
    // One-byte pixels stay palette indices only when there is no alpha of any kind.
    const bool palette = image.format.PixelByte == 1 && !hasAlpha;
    handle = CreateGraph(image.width, image.height, hasAlpha, palette);
    if (handle != -1 && GraphFromHandle(handle)) TransferImageToGraph(handle, image, alpha, 0, 0);
  }
  transparent = saved;
  return handle;
}

int LockGraph(int graph, const LibRect* rect, int readOnly, int* pitch, uint8_t** pixels, const ColorFormat** format) {
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  if (!GraphStore(graph, &part, &s)) return -1;
  *format = &StoreFormat(*s);
  // Locking a store that is already locked only counts up, returns -2 and hands back the first
  // lock's pointer, whatever rect is given. Each lock needs its own UnlockGraph.
  if (s->lockCount > 0) {
    ++s->lockCount;
    *pitch = s->lockPitch;
    *pixels = s->lockPixels;
    return -2;
  }
  int bytes = 0;
  uint8_t* origin = StoreOrigin(*s, pitch, &bytes);
  if (!origin) return LogFailure(graphics_text::kGraphLockFailed);
  // The pointer starts at the part's place in the store plus rect's corner. Example: surfaceX 10
  // and rect left 4 at 4 bytes a pixel give 56 bytes into the row.
  const int left = part->surfaceX + (rect ? rect->left : 0), top = part->surfaceY + (rect ? rect->top : 0);
  s->lockPitch = *pitch;
  s->lockPixels = origin + static_cast<size_t>(top) * *pitch + static_cast<size_t>(left) * bytes;
  s->lockCount = 1;
  (void)readOnly;
  *pixels = s->lockPixels;
  return 0;
}

int UnlockGraph(int graph) {
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  if (!GraphStore(graph, &part, &s) || s->lockCount == 0) return -1;
  // The tables are rebuilt only when the last lock goes, since writes through the lock did not
  // update them.
  if (--s->lockCount == 0 && HasImage(*s)) MemImgUpdateTables(&s->image);
  return 0;
}

int SetDepthStore(int surface, int on) {
  ImageSurface* s = SurfaceFromHandle(surface);
  // Only drawable surfaces can have a depth store.
  if (!s || !s->flags.drawValid) return -1;
  if (!on) {
    if (s->depthOn) MemImgFree(&s->depth);
    s->depthOn = 0;
    return 0;
  }
  // Turning the depth store on a second time keeps its existing values.
  if (s->depthOn) return 0;
  if (MemImgCreateDepth(&s->depth, s->width, s->height) != 0) return LogFailure(graphics_text::kDepthFailed);
  MemImgClear(&s->depth, nullptr, 0xFFFF);
  s->depthOn = 1;
  return 0;
}

void ClearGraph(int graph) {
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  if (!GraphStore(graph, &part, &s)) return;
  const LibRect r{part->surfaceX, part->surfaceY, part->surfaceX + part->width, part->surfaceY + part->height};
  // A picture made to draw into, without alpha, is cleared to its colour key; any other is cleared
  // to 0.
  const bool keyed = s->madeToDraw && !s->flags.alpha;
  if (HasImage(*s)) {
    MemImgClear(&s->image, &r, keyed ? s->image.transColor : 0);
    MemImgUpdateTables(&s->image);
  } else if (s->surface.pixels) {
    const int bytes = s->surface.format.PixelByte;
    const uint32_t value = keyed ? s->surface.colorKey : 0;
    for (int y = r.top; y < r.bottom; ++y) {
      uint8_t* row = s->surface.pixels + static_cast<size_t>(y) * s->surface.pitch + static_cast<size_t>(r.left) * bytes;
      // A fill of 0 is one memset a row; any other value is written pixel by pixel in the store's
      // byte count.
      if (value == 0) std::memset(row, 0, static_cast<size_t>(part->width) * bytes);
      for (int x = 0; value != 0 && x < part->width; ++x) StorePixel(row + static_cast<size_t>(x) * bytes, bytes, value);
    }
  }
  // The depth store is cleared over the same rectangle.
  if (s->depthOn) MemImgClear(&s->depth, &r, 0xFFFF);
}

bool GraphMemImgView(int graph, MEMIMG* view) {
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  // The view is zeroed first, so it holds nothing when false is returned.
  std::memset(view, 0, sizeof *view);
  if (!GraphStore(graph, &part, &s)) return false;
  if (HasImage(*s)) {
    return MemImgMakeView(view, &s->image, part->surfaceX, part->surfaceY, part->width, part->height) == 0;
  }
  // A plain buffer can be viewed only in one of the two MEMIMG layouts. The view is laid over the
  // buffer at the part's place and keeps the buffer's pitch.
  const int kind = MemImgKindOfFormat(s->surface.format);
  if (kind == kNoMemImgKind || !s->surface.pixels) return false;
  const int bytes = kind == MEMIMG_16BIT ? 2 : 4;
  uint8_t* at = s->surface.pixels + static_cast<size_t>(part->surfaceY) * s->surface.pitch +
                static_cast<size_t>(part->surfaceX) * bytes;
  return MemImgCreateOver(view, at, s->surface.pitch, part->width, part->height, kind, s->surface.colorKey, 0, 0,
                          0) == 0;
}

}  // namespace gamelib
