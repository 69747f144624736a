// The display's public workers, the start-up and window steps it provides,
// and the link through which graphs and drawing reach the main buffers.
#include "core/runtime.h"
#include "core/subsystems.h"
#include "graphics/display_link.h"
#include "graphics/graphics_state.h"
#include "workers.h"

namespace gamelib {
namespace {

class DeviceScreen : public ScreenLink {
 public:
  bool DeviceExists() override { return Device().open && Device().surfacesMade; }
  bool SoftwareScreen() override { return Device().softwareScreen; }
  const ColorFormat& Format() override { return Device().format; }
  void Size(int* width, int* height) override { DoGetScreenSize(width, height); }
  int RequestedBits() override { return CurrentScreenMode().requestedBits; }
  void FrontOffset(int* x, int* y) override { *x = *y = 0; }
  bool Lock(int target, ScreenBuffer* b) override {
    MEMIMG* image = Image(target);
    if (!image) return false;
    b->pixels = image->pixels;
    b->pitch = image->pitch;
    b->width = image->width;
    b->height = image->height;
    b->format = Device().softwareScreen ? image->format : &Device().format;
    // An 8-bit screen holds palette indices, which the renderer does not draw
    // into: drawing goes through a converted copy.
    b->image = image->kind == MEMIMG_MASK8 ? nullptr : image;
    b->videoMemory = false;
    return true;
  }
  void Unlock(int target, const LibRect* changed) override {
    if (target == DRAW_TARGET_FRONT && changed && Image(target)) ShowBuffer(Device().primary, false);
  }
  void Clear(int target) override {
    MEMIMG* image = Image(target);
    if (!image) return;
    MemImgClear(image, nullptr, 0);
    ClearDepthStore();
    if (target == DRAW_TARGET_FRONT) ShowBuffer(*image, false);
  }

 private:
  static MEMIMG* Image(int target) {
    ScreenDevice& d = Device();
    if (!d.surfacesMade) return nullptr;
    if (target == DRAW_TARGET_FRONT) return &d.primary;
    if (target == DRAW_TARGET_BACK) return &d.back;
    return nullptr;
  }
};

}  // namespace

ScreenLink& DeviceScreenLink() {
  static DeviceScreen screen;
  return screen;
}

// The software screen follows the 3D drawing option, which stays on unless a
// program switches it off before LibInit.
void SetUse3DOption(bool on) { Graphics().use3D = on; }
void ApplySoftwareScreenOption() { Device().softwareScreen = !Graphics().use3D; }

// Start-up and shutdown steps.
int InitDisplayDevice() { return InitScreenDevice(); }
void TermGraphicsAndDisplay() { TermScreenDevice(); }

// Window steps.
void GetRequestedScreenMode(int* width, int* height, int* colorBits) {
  const ScreenMode& m = CurrentScreenMode();
  *width = m.width ? m.width : 640;
  *height = m.height ? m.height : 480;
  *colorBits = m.colorBits ? m.colorBits : 16;
}
int ChangeScreenModeForWindowMode() { return ChangeScreenMode(-1, -1, -1, 1, -1); }
// The main buffers live in system memory: nothing of theirs is ever lost.
void RestoreDisplaySurfaces() {}
bool DisplayModeInForce() { return Device().displayModeChanged; }
int RebuildScreenDevice() { return RebuildScreenDeviceNow(); }
void PaintMainWindow() {
  if (Device().surfacesMade) ShowBuffer(Device().back, false);
}
int FollowDesktopChange() {
  if (!Device().open) return 0;
  return ChangeScreenMode(-1, -1, -1, 1, -1);
}

// Public workers.
int DoSetVSyncWait(int flag) {
  if ((Device().waitVSync != 0) != (flag != 0)) RestartBlankPacing();
  Device().waitVSync = flag;
  return 0;
}

int DoGetScreenSize(int* width, int* height) {
  const ScreenMode& m = CurrentScreenMode();
  if (width) *width = m.width ? m.width : 640;
  if (height) *height = m.height ? m.height : 480;
  return 0;
}

const PixelFormatRecord* DoGetScreenPixelFormat() { return &Device().pixelFormat; }

int DoPresentScreen() { return PresentScreenNow(); }

int DoSetScreenMode(int width, int height, int colorBits, int refreshRate) {
  return SetScreenModeNow(width, height, colorBits, refreshRate);
}

unsigned int DoMakeColor(int r, int g, int b) { return MakeScreenColor(r, g, b); }

}  // namespace gamelib
