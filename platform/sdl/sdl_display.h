// The real display service over SDL2: full-screen "modes" are kept virtual
// (the desktop keeps its mode; the picture fills it at a whole-number scale),
// presentation through an SDL renderer on the main window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/vblank_clock.h"

namespace platform {

class SdlDisplay : public Display {
 public:
  ~SdlDisplay() override;
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/display_operations.h"
#undef PLATFORM_OPERATION
  // What the window shows now, read back from its renderer as 0x00RRGGBB
  // pixels, row by row (a screenshot); false before the first present.
  bool ReadWindow(std::vector<uint32_t>* pixels, int* width, int* height);

 protected:
  // Where a picture goes in an output area, and the black bars around it.
  struct Placement {
    SDL_Rect picture;
    SDL_Rect bars[4];
  };
  Placement Place(int outW, int outH, const Picture& p, int destX, int destY, int destWidth, int destHeight) const;

 private:
  // What hands a drawn picture to the window system.
  enum class ShowBy { Nothing, Surface, Renderer };
  // A picture drawn by Stage, shown by the Present of the same picture.
  struct Staged {
    ShowBy by = ShowBy::Nothing;
    const void* pixels = nullptr;
    int pitch = 0, width = 0, height = 0, bits = 0;
    SDL_Rect dest{};
  };
  ShowBy Draw(const Picture& p, int destX, int destY, int destWidth, int destHeight);
  bool DrawOnSurface(const Picture& p, int destX, int destY, int destWidth, int destHeight);
  bool Show(ShowBy by);
  bool WrapFrame(const Picture& p);
  bool EnsureRenderer(const Picture& picture);
  Uint32 TextureFormat();
  bool UploadExpanded(const Picture& picture);
  void DropRenderer();
  uint64_t NowUs();
  VBlankClock Clock();

  VBlankClock clock_{60, 0};  // read from the desktop on first use
  int blankRate_ = 0;         // the rate asked for; 0 the monitor's
  bool open_ = false;
  bool fullScreen_ = false;
  bool hadFocus_ = false;
  bool presentSync_ = false;  // kept across new renderers
  DisplayMode mode_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool softwareRenderer_ = false;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // a 32-bit picture's pixels as a surface (no copy)
  int textureW_ = 0, textureH_ = 0, textureBits_ = 0;
  uint32_t* staging_ = nullptr;  // 8-bit pictures expanded through the palette
  Staged staged_;
};

}  // namespace platform
