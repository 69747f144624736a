#include "sdl/present_renderer.h"

#include <dirent.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace platform {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// A graphics device the kernel offers: a DRM node or NVIDIA's own. Without
// one every OpenGL driver draws with the processor.
bool GraphicsDeviceNode() {
  for (const char* folder : {"/dev/dri", "/dev"}) {
    DIR* dir = opendir(folder);
    if (!dir) continue;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      const bool drm = std::strcmp(folder, "/dev/dri") == 0 && (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0);
      if (drm || name.rfind("nvidia", 0) == 0) found = true;
    }
    closedir(dir);
    if (found) return true;
  }
  return false;
}

// OpenGL drivers that draw with the processor.
bool SoftwareRasteriser(const char* name) {
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, word)) return true;
  return false;
}

// With a graphics device, what the OpenGL driver calls itself, read from a
// context on a hidden window of its own (the main window never becomes an
// OpenGL window for a renderer that is not kept). No device, or an OpenGL
// that names a software rasteriser: true.
bool OpenGlRasterisesInSoftware() {
  if (!GraphicsDeviceNode()) return true;
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!probe) return false;
  bool software = false;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    software = name && SoftwareRasteriser(reinterpret_cast<const char*>(name));
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return software;
}

}  // namespace

SDL_Renderer* CreatePresentRenderer(SDL_Window* window) {
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (named && *named) return SDL_CreateRenderer(window, -1, 0);
  SDL_Renderer* renderer = nullptr;
  if (!OpenGlRasterisesInSoftware()) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer) return renderer;
  // The window surface of the software renderer would itself go through an
  // OpenGL texture unless told not to.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

Uint32 PresentTextureFormat(SDL_Renderer* renderer, SDL_Window* window, int bitsPerPixel) {
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  const bool wide = bitsPerPixel != 16 || (software && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888);
  return wide ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
}

void Expand565(uint32_t* dst, const uint16_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = Expand565Pixel(src[i]);
}

}  // namespace platform
