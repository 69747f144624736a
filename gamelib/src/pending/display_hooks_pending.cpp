// The display device's screen link until the device is built: no device exists.
#include "graphics/color.h"
#include "graphics/display_link.h"

namespace gamelib {
namespace {

// NoScreen reports no device and a fixed 640x480 size with a 16-bit 5-6-5 format. Lock always
// fails, so nothing can be drawn.
class NoScreen : public ScreenLink {
 public:
  bool DeviceExists() override { return false; }
  bool SoftwareScreen() override { return false; }
  const ColorFormat& Format() override {
    static const ColorFormat format = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    return format;
  }
  void Size(int* width, int* height) override { *width = 640, *height = 480; }
  int RequestedBits() override { return 0; }
  void FrontOffset(int* x, int* y) override { *x = *y = 0; }
  bool Lock(int, ScreenBuffer*) override { return false; }
  void Unlock(int, const LibRect*) override {}
  void Clear(int) override {}
};

}  // namespace

// Every caller gets the same static instance, which lives until the process exits.
ScreenLink* MakeDefaultScreenLink() {
  static NoScreen screen;
  return &screen;
}

}  // namespace gamelib
