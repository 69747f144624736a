// The display in the page: SDL's services, but the pictures go to the canvas
// without SDL's own framebuffer, which made the game's thread wait on the
// page's thread twice a frame (once to size things up, once while the page
// copied the pixels and set their alpha) and converted them once more on the
// way. Here the game's thread writes each picture as the canvas stores it
// (bytes red, green, blue, opaque alpha) into one of a few slots of shared
// memory and counts it published; the page's thread, woken by that count,
// puts each published picture on the canvas in turn and counts it shown. The
// game waits only when every slot is still to be shown.
#include <emscripten/threading.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

#include "sdl/present_renderer.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_window.h"

// The page's side (web_frames.js): starts putting the pictures published in
// the frames at `frames` on the canvas, on the page's own thread.
extern "C" void zumbat_show_frames(void* frames);

namespace platform {
namespace {

constexpr int kSlots = 3;
// A wait for a slot is cut into spells this long, so that a page that went
// away is noticed.
constexpr double kSlotWaitMs = 100;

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
  PageFrame slots[kSlots];
};
static_assert(sizeof(std::atomic<int32_t>) == 4 && sizeof(void*) == 4, "the page reads 32-bit fields");

// 0x00RRGGBB as the canvas stores it: bytes red, green, blue, alpha 255.
inline uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu) | (rgb & 0xFFu) << 16;
}

void ConvertRow(uint32_t* dst, const Picture& p, int y) {
  const uint8_t* row = static_cast<const uint8_t*>(p.pixels) + static_cast<intptr_t>(y) * p.pitch;
  if (p.bitsPerPixel == 16) {
    Expand565(dst, reinterpret_cast<const uint16_t*>(row), p.width);
    for (int x = 0; x < p.width; ++x) dst[x] = CanvasPixel(dst[x]);
  } else if (p.bitsPerPixel == 32) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(row);
    for (int x = 0; x < p.width; ++x) dst[x] = CanvasPixel(src[x]);
  } else {
    for (int x = 0; x < p.width; ++x) dst[x] = CanvasPixel(p.palette[row[x]]);
  }
}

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
  std::vector<uint32_t> pixels_[kSlots];
  bool showing_ = false;
  bool staged_ = false;  // the next slot holds the picture `stagedFrom_`
  Source stagedFrom_;
};

// False when the page has shown nothing for a long while with every slot full.
bool PageDisplay::WaitForSlot() {
  for (int spell = 0; spell < 50; ++spell) {
    const int32_t shown = frames_.shown.load();
    if (frames_.published.load() - shown < kSlots) return true;
    emscripten_futex_wait(&frames_.shown, static_cast<uint32_t>(shown), kSlotWaitMs);
  }
  return false;
}

// Writes the picture into the slot the next publishing hands to the page.
bool PageDisplay::Fill(const Picture& p, const Source& from) {
  if (!IsOpen() || !p.pixels || p.width <= 0 || p.height <= 0) return false;
  if ((p.bitsPerPixel == 8 && !p.palette) || (p.bitsPerPixel != 8 && p.bitsPerPixel != 16 && p.bitsPerPixel != 32))
    return false;
  SDL_Window* window = MainSdlWindow();
  if (!window) return false;
  if (!showing_) {
    zumbat_show_frames(&frames_);
    showing_ = true;
  }
  if (!WaitForSlot()) return false;
  int outW = 0, outH = 0;
  SDL_GetWindowSize(window, &outW, &outH);
  const SDL_Rect at = Place(outW, outH, p, from.destX, from.destY, from.destWidth, from.destHeight).picture;
  const int slot = frames_.published.load() % kSlots;
  std::vector<uint32_t>& pixels = pixels_[slot];
  pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) ConvertRow(pixels.data() + static_cast<size_t>(y) * p.width, p, y);
  frames_.slots[slot] = PageFrame{p.width, p.height, at.x, at.y, at.w, at.h, pixels.data()};
  return true;
}

void PageDisplay::Stage(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  const Source from{p.pixels, p.pitch, p.width, p.height, p.bitsPerPixel, destX, destY, destWidth, destHeight};
  staged_ = Fill(p, from);
  stagedFrom_ = from;
}

bool PageDisplay::Present(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  const Source from{p.pixels, p.pitch, p.width, p.height, p.bitsPerPixel, destX, destY, destWidth, destHeight};
  const bool staged = staged_ && stagedFrom_ == from;
  staged_ = false;
  if (!staged && !Fill(p, from)) return false;
  frames_.published.fetch_add(1);
  emscripten_futex_wake(&frames_.published, INT_MAX);
  return true;
}

}  // namespace

Display& HostDisplay() {
  static PageDisplay display;
  return display;
}

}  // namespace platform
