// The SDL renderer that shows the picture in a window, chosen from what the
// machine really has.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The accelerated renderer, unless OpenGL here rasterises on the processor:
// no graphics device node (/dev/dri, /dev/nvidia*), or an OpenGL that calls
// itself llvmpipe, softpipe or swrast. Then SDL's software renderer, which
// scales into the window's own surface and hands it to the window system
// (X11: shared memory): on a machine without a GPU that costs a fraction of
// the CPU and memory of OpenGL drawn by the processor. A render driver named
// in SDL_RENDER_DRIVER is taken as it is. Null when no renderer can be made.
SDL_Renderer* CreatePresentRenderer(SDL_Window* window);

// The streaming texture's format for pictures of these bits per pixel. The
// software renderer gets the window surface's own 32-bit format, so that its
// scaled copy is a plain stretch instead of a per-pixel conversion; a 16-bit
// picture is then expanded into it first (Expand565).
Uint32 PresentTextureFormat(SDL_Renderer* renderer, SDL_Window* window, int bitsPerPixel);

// A 5:6:5 pixel as X8R8G8B8, each channel scaled to 0-255 and rounded down
// as SDL converts them: v x 255 / 31 and v x 255 / 63 without a division.
inline uint32_t Expand565Pixel(uint32_t p) {
  const uint32_t r = ((p >> 11) * 1053) >> 7, g = (((p >> 5) & 63) * 259 + 3) >> 6, b = ((p & 31) * 1053) >> 7;
  return r << 16 | g << 8 | b;
}

// A row of 5:6:5 pixels to X8R8G8B8 (Expand565Pixel).
void Expand565(uint32_t* dst, const uint16_t* src, int count);

}  // namespace platform
