// The floor of the frame: the least a program can do to show a 320 x 240
// 16-bit picture per frame the way the game does (same window, renderer
// choice, streaming texture and whole-number scale), paced by one sleep to
// each vertical blank. scripts/measure.sh weighs the game against it.
//   floor [WINDOW_SCALE]
#include <SDL.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/vblank_clock.h"
#include "sdl/present_renderer.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// The next start of a vertical blank after now on the same emulated clock as
// the game's display, in CLOCK_MONOTONIC microseconds.
uint64_t NextBlankUs(const platform::VBlankClock& clock, uint64_t nowUs) {
  const uint64_t period = clock.PeriodUs();
  const uint64_t blankAt = period * static_cast<uint64_t>(clock.visibleLines) / static_cast<uint64_t>(clock.TotalLines());
  uint64_t next = nowUs - nowUs % period + blankAt;
  if (next <= nowUs) next += period;
  return next;
}

uint64_t NowUs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

void SleepUntilUs(uint64_t us) {
  timespec t{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 && std::atoi(argv[1]) == 2 ? 2 : 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                                        kHeight * scale, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? platform::CreatePresentRenderer(window) : nullptr;
  if (!renderer) return 1;
  const Uint32 format = platform::PresentTextureFormat(renderer, window, 16);
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!texture) return 1;
  SDL_ShowWindow(window);
  SDL_DisplayMode desktop;
  platform::VBlankClock clock;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    if (desktop.refresh_rate > 0) clock.refresh = desktop.refresh_rate;
    if (desktop.h > 0) clock.visibleLines = desktop.h;
  }
  std::vector<uint16_t> picture(kWidth * kHeight);
  for (uint16_t frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    picture[frame % picture.size()] = frame;
    if (format == SDL_PIXELFORMAT_RGB565) {
      SDL_UpdateTexture(texture, nullptr, picture.data(), kWidth * 2);
    } else {
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return 1;
      for (int y = 0; y < kHeight; ++y)
        platform::Expand565(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch),
                            picture.data() + y * kWidth, kWidth);
      SDL_UnlockTexture(texture);
    }
    const SDL_Rect dst{0, 0, kWidth * scale, kHeight * scale};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SleepUntilUs(NextBlankUs(clock, NowUs()));
  }
}
