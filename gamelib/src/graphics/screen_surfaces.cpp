// The main buffers: primary, back buffer, two work images and the depth
// store, all in system memory; and how the back buffer reaches the display.
#include "graphics/screen_surfaces.h"

#include <cstring>

#include "core/log.h"
#include "core/runtime.h"
#include "graphics/screen_state.h"
#include "graphics/screen_timing.h"
#include "graphics_text.h"
#include "platform/display.h"
#include "platform/services.h"
#include "platform/system.h"

namespace gamelib {
namespace {

// The MEMIMG kind the screen's own pixels can be drawn as.
int ScreenKind(const ScreenDevice& d) {
  // 8 bits gives MEMIMG_MASK8, 32 gives MEMIMG_32BIT, and any other depth (0 included) gives
  // MEMIMG_16BIT.
  if (d.format.ColorBitDepth == 8) return MEMIMG_MASK8;
  return d.format.ColorBitDepth == 32 ? MEMIMG_32BIT : MEMIMG_16BIT;
}

// Any nonzero result ends the program with the given message.
void MustCreate(int result, const Message& message) {
  if (result != 0) FatalExit(message);
}

}  // namespace

// Returns -1 when the display is closed or the buffers already exist. A software screen gets a
// primary, a back buffer and a depth store at the requested depth, with no work images. Otherwise
// all five images take the screen's kind, and requestedBits follows the real depth.
int CreateMainSurfaces() {
  ScreenDevice& d = Device();
  ScreenMode& m = CurrentScreenMode();
  if (!d.open || d.surfacesMade) return -1;
  LogText(graphics_text::kCreateScreen);
  LogIndent();
  // An unset or non-positive size falls back to 640 x 480.
  const int w = m.width > 0 ? m.width : 640, h = m.height > 0 ? m.height : 480;
  const int kind = ScreenKind(d);
  if (d.softwareScreen) {
    const int requested = m.requestedBits == 0 ? 16 : m.requestedBits;
    const int memKind = requested == 32 ? MEMIMG_32BIT : MEMIMG_16BIT;
    if (MemImgCreateScreen(&d.primary, w, h, memKind == MEMIMG_32BIT) != 0)
      FatalExit(graphics_text::kPrimaryMemImgFailed);
    if (MemImgCreateScreen(&d.back, w, h, memKind == MEMIMG_32BIT) != 0)
      FatalExit(graphics_text::kBackMemImgFailed);
    if (MemImgCreateDepth(&d.depth, w, h) != 0) FatalExit(graphics_text::kDepthMemImgFailed);
  } else {
    MustCreate(MemImgCreate(&d.primary, w, h, kind, 0, 0, 0, 0), graphics_text::kPrimaryFailed);
    MustCreate(MemImgCreate(&d.back, w, h, kind, 0, 0, 0, 0), graphics_text::kBackFailed);
    MustCreate(MemImgCreate(&d.work1, w, h, kind, 0, 0, 0, 0), graphics_text::kWorkFailed);
    MustCreate(MemImgCreate(&d.work2, w, h, kind, 0, 0, 0, 0), graphics_text::kWork2Failed);
    MustCreate(MemImgCreateDepth(&d.depth, w, h), graphics_text::kDepthFailed);
    m.requestedBits = m.colorBits;
  }
  // The depth store is new, so the next ClearDepthStore fills it again.
  d.depthFilled = false;
  d.surfacesMade = true;
  LogText(graphics_text::kScreenAddresses);
  if (d.softwareScreen) {
    LogText(graphics_text::kSoftwareBuffers);
    LogText(graphics_text::kSoftwareBackBuffer);
  } else {
    LogFormat(graphics_text::kFrontBufferIn, Chosen(graphics_text::kSystemMemory));
    LogFormat(graphics_text::kBackBufferIn, Chosen(graphics_text::kSystemMemory));
  }
  LogUnindent();
  LogText(graphics_text::kCreateScreenDone);
  return 0;
}

void ClearDepthStore() {
  ScreenDevice& d = Device();
  // The fill happens once for each creation of the depth store, and not at all when there is no
  // store.
  if (d.depthFilled || d.depth.initialised != kMemImgMarker) return;
  MemImgClear(&d.depth, nullptr, 0xFFFF);
  d.depthFilled = true;
}

void ReleaseMainSurfaces() {
  ScreenDevice& d = Device();
  // Clearing surfacesMade lets CreateMainSurfaces run again.
  if (!d.surfacesMade) return;
  LogText(graphics_text::kReleaseMain);
  MemImgFree(&d.depth);
  MemImgFree(&d.back);
  MemImgFree(&d.primary);
  LogText(graphics_text::kCompleted);
  MemImgFree(&d.work1);
  MemImgFree(&d.work2);
  d.surfacesMade = false;
}

void ShowBuffer(const MEMIMG& image, bool wait) {
  ScreenDevice& d = Device();
  if (!d.open || image.initialised != kMemImgMarker) return;
  platform::Picture p;
  p.width = image.width;
  p.height = image.height;
  // A software screen of another depth than the display is converted first.
  const ColorFormat& f = d.format;
  // The image is shown as it is only when its layout matches the display. Every other pairing is
  // converted into work1 first.
  const bool direct = (image.kind == MEMIMG_MASK8 && f.ColorBitDepth == 8) ||
                      (image.kind == MEMIMG_16BIT && d.formatKind == 0) ||
                      (image.kind == MEMIMG_32BIT && d.formatKind == 2 && f.ColorBitDepth == 32);
  const MEMIMG* shown = &image;
  if (!direct) {
    // work1 is made again whenever its size or kind no longer fits. A software screen has no work1
    // from CreateMainSurfaces, so its first conversion creates it here.
    if (d.work1.initialised != kMemImgMarker || d.work1.width != image.width || d.work1.height != image.height ||
        d.work1.kind != (f.ColorBitDepth == 32 ? MEMIMG_32BIT : MEMIMG_16BIT)) {
      MemImgFree(&d.work1);
      if (MemImgCreate(&d.work1, image.width, image.height, f.ColorBitDepth == 32 ? MEMIMG_32BIT : MEMIMG_16BIT, 0,
                       0, 0, 0) != 0)
        FatalExit(graphics_text::kBackLockFailed);
    }
    MemImgConvert(&image, d.work1.pixels, d.work1.pitch, f, LibRect{0, 0, image.width, image.height});
    shown = &d.work1;
  }
  p.pixels = shown->pixels;
  p.pitch = shown->pitch;
  p.bitsPerPixel = shown->kind == MEMIMG_MASK8 ? 8 : (shown->kind == MEMIMG_32BIT ? 32 : 16);
  p.palette = d.palette;
  p.endsFrame = wait;  // only the frame's present waits for the blank
  int x = 0, y = 0, w = image.width, h = image.height;
  // In a window only the destination size is scaled. The picture keeps the image's own size.
  if (Runtime().windowMode) {
    w = ScaledSide(image.width);
    h = ScaledSide(image.height);
  }
  // The frame's picture is handed to the display before the wait for the
  // blank and shown after it.
  if (wait) {
    platform::DisplayService().Stage(p, x, y, w, h);
    WaitForVSync();
  }
  platform::DisplayService().Present(p, x, y, w, h);
}

}  // namespace gamelib
