// The real window service over SDL2. Other SDL services reach the window
// through MainSdlWindow() (null while none exists).
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/display.h"
#include "platform/window.h"

namespace platform {

SDL_Window* MainSdlWindow();
// What draws into the main window (the display's renderer) is told to let go
// of it just before the window is destroyed: SDL frees the window at once, and
// a renderer taken down later would read the freed window. Null: nothing to tell.
void OnMainWindowGoing(std::function<void()> letGo);

// The desktop's size, depth and refresh rate as SDL reports them, the depth
// counted as stored bytes per pixel x 8 (X11 calls a 4-byte desktop "depth
// 24"); false when there is none. Video must be up.
bool ReadDesktopMode(DisplayMode* mode);

class SdlWindow : public Window {
 public:
  ~SdlWindow() override;
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/window_operations.h"
#undef PLATFORM_OPERATION

 private:
  bool VideoUp();
  WindowRect Borders();
  WindowRect DisplayBounds();
  void ApplyIcon();
  void Pump();  // creating thread only
  void Translate(const SDL_Event& e);
  void Queue(const WindowEvent& e);

  bool videoUp_ = false;
  int iconId_ = 0;
  SDL_Window* window_ = nullptr;
  WindowStyle style_ = WindowStyle::Windowed;
  std::thread::id creator_;
  DesktopInfo lastDesktop_;
  Uint64 lastPump_ = 0;
  std::mutex mutex_;
  std::deque<WindowEvent> queue_;
};

// The program's icon resources: an ARGB8888 surface for an id, or null when
// the program has no icon of that id.
SDL_Surface* CreateIconSurface(int iconId);

}  // namespace platform
