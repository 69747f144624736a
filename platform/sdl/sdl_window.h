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
  DesktopInfo Desktop() override;
  bool RegisterClass(int iconId) override;
  void UnregisterClass() override;
  void SetClassIcon(int iconId) override;
  WindowRect AdjustRect(const WindowRect& client, WindowStyle style) override;
  bool Create(const std::string& title, const WindowRect& window, WindowStyle style) override;
  void Destroy() override;
  bool Exists() override;
  void Show() override;
  void SetTitle(const std::string& title) override;
  void SetStyle(WindowStyle style) override;
  void SetWindowRect(const WindowRect& window, bool redraw) override;
  WindowRect GetWindowRect() override;
  WindowRect GetClientRect() override;
  void BringToFront(bool topmost) override;
  void ShowCursor(bool show) override;
  void InhibitScreenSaver(bool inhibit) override;
  void EnableTextInput(bool enable) override;
  bool PeekEvent(WindowEvent* event) override;
  bool TakeEvent(WindowEvent* event) override;
  bool TakeEventOfKind(WindowEventKind kind, WindowEvent* event) override;
  void PostEvent(const WindowEvent& event) override;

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
