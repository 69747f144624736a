#include "web/page_display.h"

#include <emscripten/threading.h>

#include <climits>

#include "sdl/present_renderer.h"
#include "sdl/sdl_window.h"

// The page's side (web_frames.js): starts putting the pictures published in
// the frames at `frames` on the canvas, on the page's own thread.
extern "C" void gamelib_show_frames(void* frames);

namespace platform {
namespace {

// A wait for a slot is cut into spells this long, so that a page that went
// away is noticed.
constexpr double kSlotWaitMs = 100;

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

}  // namespace

// False when the page has shown nothing for a long while with every slot full.
bool PageDisplay::WaitForSlot() {
  for (int spell = 0; spell < 50; ++spell) {
    const int32_t shown = frames_.shown.load();
    if (frames_.published.load() - shown < kPageSlots) return true;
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
    gamelib_show_frames(&frames_);
    showing_ = true;
  }
  if (!WaitForSlot()) return false;
  int outW = 0, outH = 0;
  SDL_GetWindowSize(window, &outW, &outH);
  const SDL_Rect at = Place(outW, outH, p, from.destX, from.destY, from.destWidth, from.destHeight).picture;
  const int slot = frames_.published.load() % kPageSlots;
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

}  // namespace platform
