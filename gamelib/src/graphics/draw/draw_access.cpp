// Opening draw targets and sources as MEMIMG images for the renderer. Pixels
// in a format no MEMIMG kind describes are staged through a converted copy.
#include <cstring>

#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph_state.h"
#include "graphics/graph/pixel_convert.h"

namespace gamelib {
namespace {

// Only 5-6-5 16-bit and 32-bit 8-8-8 formats without an alpha mask are drawn in place. A result of
// -1 sends any other format to staging.
int NativeKind(const ColorFormat& f) {
  if (f.ColorBitDepth == 16 && f.RedMask == 0xF800 && f.GreenMask == 0x07E0 && f.BlueMask == 0x001F) return 0;
  if (f.ColorBitDepth == 32 && f.RedMask == 0xFF0000 && f.GreenMask == 0xFF00 && f.BlueMask == 0xFF &&
      f.AlphaMask == 0) {
    return 1;
  }
  return -1;
}

int StageKind(const ColorFormat& f) { return f.ColorBitDepth == 16 ? MEMIMG_16BIT : MEMIMG_32BIT; }

bool ViewOverMemory(TargetAccess* t, uint8_t* pixels, int pitch, int w, int h, const ColorFormat& f,
                    const LibRect& affected) {
  std::memset(&t->view, 0, sizeof t->view);
  const int kind = NativeKind(f);
  // MemImgCreateOver wraps the caller's pixels, so nothing is copied and nothing needs writing
  // back.
  if (kind >= 0) return MemImgCreateOver(&t->view, pixels, pitch, w, h, kind, 0, 0, 0, 0) == 0;
  if (MemImgCreate(&t->view, w, h, StageKind(f), 0, 0, 0, 0) != 0) return false;
  t->staged = true;
  t->memory = pixels;
  t->pitch = pitch;
  t->format = f;
  const LibRect r = Intersect(affected, {0, 0, w, h});
  // Only the affected rectangle is loaded into the staged copy. CloseTarget later writes back only
  // the changed rectangle.
  if (!IsEmpty(r)) ConvertPixelRect(pixels, pitch, f, t->view.pixels, t->view.pitch, *t->view.format, r);
  return true;
}

bool OpenScreenTarget(TargetAccess* t, const LibRect& affected) {
  ScreenBuffer sb;
  if (!LockScreenBuffer(t->target, &sb)) return false;
  // This flag is set before the other checks, so CloseTarget unlocks the buffer even when opening
  // fails further on.
  t->screenLocked = true;
  // A software-screen buffer is already a MEMIMG and is drawn into directly.
  if (sb.image) {
    t->image = sb.image;
    return true;
  }
  return sb.pixels && sb.format && ViewOverMemory(t, sb.pixels, sb.pitch, sb.width, sb.height, *sb.format, affected);
}

bool OpenGraphTarget(TargetAccess* t, const LibRect& affected) {
  Image2DRecord* part = nullptr;
  ImageSurface* s = nullptr;
  if (!GraphStore(t->target, &part, &s)) return false;
  t->graph = t->target;
  // A graph that has its own MEMIMG view needs neither staging nor write-back.
  if (GraphMemImgView(t->target, &t->view)) return true;
  if (s->useMemImg || !s->surface.pixels) return false;
  const int bytes = s->surface.format.PixelByte;
  // This pointer is the part's top-left pixel inside the shared store.
  uint8_t* at = s->surface.pixels + static_cast<size_t>(part->surfaceY) * s->surface.pitch +
                static_cast<size_t>(part->surfaceX) * bytes;
  return ViewOverMemory(t, at, s->surface.pitch, part->width, part->height, s->surface.format, affected);
}

}  // namespace

bool OpenTarget(TargetAccess* t, const LibRect& affected) {
  t->target = Draw().target;
  const bool ok = (t->target == DRAW_TARGET_FRONT || t->target == DRAW_TARGET_BACK) ? OpenScreenTarget(t, affected)
                                                                                    : OpenGraphTarget(t, affected);
  t->open = ok;
  // On failure, open is false, so CloseTarget writes nothing back and unlocks with a null
  // rectangle.
  if (!ok) CloseTarget(t, {0, 0, 0, 0});
  return ok;
}

void CloseTarget(TargetAccess* t, const LibRect& changed) {
  if (t->staged) {
    const LibRect r = Intersect(changed, {0, 0, t->view.width, t->view.height});
    // Conversion back happens only for a target that opened successfully and only inside the view.
    if (t->open && !IsEmpty(r)) {
      ConvertPixelRect(t->view.pixels, t->view.pitch, *t->view.format, t->memory, t->pitch, t->format, r);
    }
  }
  if (t->view.initialised == kMemImgMarker) MemImgFree(&t->view);
  if (t->graph != -1) {
    Image2DRecord* part = nullptr;
    ImageSurface* s = nullptr;
    // After drawing into a graph, its MEMIMG tables are rebuilt so later draws see the new pixels.
    if (GraphStore(t->graph, &part, &s) && HasImage(*s)) MemImgUpdateTables(&s->image);
  }
  if (t->screenLocked) UnlockScreenBuffer(t->target, t->open ? &changed : nullptr);
  t->open = t->screenLocked = t->staged = false;
}

bool OpenSource(SourceAccess* src, int graph, const Image2DRecord* part, ImageSurface* s) {
  if (!part || !s) return false;
  const MEMIMG& own = s->image;
  // When the part covers the whole store, the store's own image is the source and no view is
  // built.
  if (HasImage(*s) && part->surfaceX == 0 && part->surfaceY == 0 && part->width == own.width &&
      part->height == own.height) {
    src->image = &own;
    return true;
  }
  src->image = &src->view;
  if (GraphMemImgView(graph, &src->view)) return true;
  if (s->useMemImg || !s->surface.pixels) return false;
  const ColorFormat& f = s->surface.format;
  std::memset(&src->view, 0, sizeof src->view);
  const int kind = StageKind(f);
  // The colour key is read in the surface's format and repacked for the staged kind, so keyed
  // pixels still match after conversion.
  const uint32_t key = PackPixel(*MemImgFormat(kind, 0, 0), ReadPixel(f, reinterpret_cast<const uint8_t*>(&s->surface.colorKey)));
  if (MemImgCreate(&src->view, part->width, part->height, kind, key, 0, 0, 1) != 0) return false;
  src->staged = true;
  const uint8_t* at = s->surface.pixels + static_cast<size_t>(part->surfaceY) * s->surface.pitch +
                      static_cast<size_t>(part->surfaceX) * f.PixelByte;
  ConvertPixelRect(at, s->surface.pitch, f, src->view.pixels, src->view.pitch, *src->view.format,
                   {0, 0, part->width, part->height});
  // The tables are rebuilt after filling so the renderer sees the converted pixels.
  MemImgUpdateTables(&src->view);
  return true;
}

void CloseSource(SourceAccess* src) {
  if (src->view.initialised == kMemImgMarker) MemImgFree(&src->view);
  src->staged = false;
}

}  // namespace gamelib
