// The display device's side of the link: the main buffers as graphs and
// drawing reach them.
#include "graphics/display_link.h"

#include "graphics/memimg.h"
#include "graphics/screen_state.h"
#include "graphics/screen_surfaces.h"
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

// Constant-initialised: graphs and drawing may ask before the device is open.
constinit DeviceScreen g_deviceScreen;

}  // namespace

ScreenLink& DeviceScreenLink() { return g_deviceScreen; }

}  // namespace gamelib
