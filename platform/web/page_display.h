// The display in the page: SDL's services, but the pictures go to the canvas
// without SDL's own framebuffer, which made the game's thread wait on the
// page's thread twice a frame (once to size things up, once while the page
// copied the pixels and set their alpha) and converted them once more on the
// way. Here the game's thread writes each picture as the canvas stores it
// (bytes red, green, blue, opaque alpha) into one of a few slots of shared
// memory and counts it published; the page's thread, woken by that count,
// puts each published picture on the canvas in turn and counts it shown. The
// game waits only when every slot is still to be shown.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "sdl/sdl_display.h"

namespace platform {

constexpr int kPageSlots = 3;

// One picture for the canvas. The page reads these fields by their order:
// keep them in step with web_frames.js.
struct PageFrame {
  int32_t width = 0, height = 0;  // the picture
  int32_t x = 0, y = 0, shownWidth = 0, shownHeight = 0;  // where it goes on the canvas
  uint32_t* pixels = nullptr;
};

struct PageFrames {
  std::atomic<int32_t> published{0};
  std::atomic<int32_t> shown{0};
  PageFrame slots[kPageSlots];
};
static_assert(sizeof(std::atomic<int32_t>) == 4 && sizeof(void*) == 4, "the page reads 32-bit fields");

class PageDisplay final : public SdlDisplay {
 public:
  // The picture is written into the next slot ahead of the blank; the
  // Present of the same picture and place that follows only publishes it.
  void Stage(const Picture& p, int destX, int destY, int destWidth, int destHeight) override;
  bool Present(const Picture& p, int destX, int destY, int destWidth, int destHeight) override;
  // The page shows a picture when its thread comes to it: no present waits
  // for the monitor.
  bool SetPresentSync(bool on) override { return !on; }

 private:
  // What a slot was filled from, to know a Present of the staged picture.
  struct Source {
    const void* pixels = nullptr;
    int pitch = 0, width = 0, height = 0, bits = 0, destX = 0, destY = 0, destWidth = 0, destHeight = 0;
    bool operator==(const Source&) const = default;
  };
  bool Fill(const Picture& p, const Source& from);
  bool WaitForSlot();

  PageFrames frames_;
  std::vector<uint32_t> pixels_[kPageSlots];
  bool showing_ = false;
  bool staged_ = false;  // the next slot holds the picture `stagedFrom_`
  Source stagedFrom_;
};

}  // namespace platform
