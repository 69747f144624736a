// The main window over SDL2. SDL delivers window events to the thread that
// pumps them; only the creating thread pumps, so other threads see an empty
// queue, as they would on a host whose messages belong to the window's thread.
#include "sdl/sdl_window.h"

#include <utility>


namespace platform {
namespace {

SDL_Window* g_mainWindow = nullptr;
std::function<void()> g_letGo;

WindowEvent Event(WindowEventKind kind, int value = 0) {
  WindowEvent e;
  e.kind = kind;
  e.value = value;
  return e;
}

bool SameDesktop(const DesktopInfo& a, const DesktopInfo& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

}  // namespace

SDL_Window* MainSdlWindow() { return g_mainWindow; }

void OnMainWindowGoing(std::function<void()> letGo) { g_letGo = std::move(letGo); }

// The process ends with the window; SDL is not shut down from a static
// destructor, where other services may still hold its objects.
SdlWindow::~SdlWindow() = default;

bool SdlWindow::VideoUp() {
  if (!videoUp_) videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return videoUp_;
}

bool ReadDesktopMode(DisplayMode* mode) {
  SDL_DisplayMode d;
  if (SDL_GetDesktopDisplayMode(0, &d) != 0) return false;
  mode->width = d.w;
  mode->height = d.h;
  mode->bitsPerPixel = SDL_BYTESPERPIXEL(d.format) * 8;
  mode->refreshRate = d.refresh_rate;
  return true;
}

DesktopInfo SdlWindow::Desktop() {
  DisplayMode m;
  if (!VideoUp() || !ReadDesktopMode(&m)) return {};
  return {m.width, m.height, m.bitsPerPixel};
}

bool SdlWindow::RegisterClass(int iconId) {
  if (!VideoUp()) return false;
  iconId_ = iconId;
  return true;
}

void SdlWindow::UnregisterClass() {}

void SdlWindow::SetClassIcon(int iconId) {
  iconId_ = iconId;
  ApplyIcon();
}

void SdlWindow::ApplyIcon() {
  if (!window_) return;
  if (SDL_Surface* icon = CreateIconSurface(iconId_)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

WindowRect SdlWindow::Borders() {
  WindowRect b;
  if (window_ && style_ == WindowStyle::Windowed) {
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) b = WindowRect();
  }
  return b;
}

WindowRect SdlWindow::AdjustRect(const WindowRect& c, WindowStyle style) {
  if (style == WindowStyle::FullScreen) return c;
  const WindowRect b = Borders();
  return {c.left - b.left, c.top - b.top, c.right + b.right, c.bottom + b.bottom};
}

bool SdlWindow::Create(const std::string& title, const WindowRect& r, WindowStyle style) {
  if (!VideoUp() || window_) return false;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  WindowRect placed = r;
  if (style == WindowStyle::FullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    placed = DisplayBounds();
  }
  const int width = placed.Width() > 0 ? placed.Width() : 1;
  const int height = placed.Height() > 0 ? placed.Height() : 1;
  window_ = SDL_CreateWindow(title.c_str(), placed.left, placed.top, width, height, flags);
  if (!window_) return false;
  style_ = style;
  creator_ = std::this_thread::get_id();
  g_mainWindow = window_;
  {
    std::lock_guard<std::mutex> g(mutex_);
    queue_.clear();  // nothing of an earlier window reaches this one
  }
  SDL_FlushEvents(SDL_QUIT, SDL_SYSWMEVENT);
  lastDesktop_ = Desktop();
  ApplyIcon();
  return true;
}

void SdlWindow::Destroy() {
  if (!window_) return;
  if (std::function<void()> letGo = std::exchange(g_letGo, nullptr)) letGo();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  g_mainWindow = nullptr;
  std::lock_guard<std::mutex> g(mutex_);
  std::deque<WindowEvent> kept;  // a destroyed window's messages go with it
  for (const WindowEvent& e : queue_) {
    if (e.kind == WindowEventKind::Quit) kept.push_back(e);
  }
  queue_.swap(kept);
}

bool SdlWindow::Exists() { return window_ != nullptr; }

void SdlWindow::Show() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlWindow::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// The display the window is on, in desktop coordinates.
WindowRect SdlWindow::DisplayBounds() {
  SDL_Rect b{0, 0, 0, 0};
  const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &b) != 0) {
    const DesktopInfo d = Desktop();
    b = SDL_Rect{0, 0, d.width, d.height};
  }
  return {b.x, b.y, b.x + b.w, b.y + b.h};
}

// Full screen covers the whole display with a borderless window first, and
// then asks the window manager for its full-screen state: without a window
// manager nobody answers that request, and the window already covers the
// display. Leaving it, the window gets its borders back; the caller places it.
// Either way the player's display changes: the library hears of it as a
// desktop change, as it would after a mode switch.
void SdlWindow::SetStyle(WindowStyle style) {
  if (!window_ || style == style_) return;
  if (style == WindowStyle::FullScreen) {
    const WindowRect b = DisplayBounds();
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, b.left, b.top);
    SDL_SetWindowSize(window_, b.Width(), b.Height());
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);  // the window style is not topmost
  }
  style_ = style;
  const DesktopInfo d = Desktop();
  WindowEvent e = Event(WindowEventKind::DisplayChange, d.bitsPerPixel);
  e.width = d.width;
  e.height = d.height;
  Queue(e);
}

// A full-screen window keeps covering the display: the library's screen-sized
// placement is the picture's, which the display scales up.
void SdlWindow::SetWindowRect(const WindowRect& r, bool) {
  if (!window_ || style_ == WindowStyle::FullScreen) return;
  const WindowRect b = Borders();
  const int width = r.Width() - b.left - b.right;
  const int height = r.Height() - b.top - b.bottom;
  SDL_SetWindowPosition(window_, r.left + b.left, r.top + b.top);
  SDL_SetWindowSize(window_, width > 0 ? width : 1, height > 0 ? height : 1);
}

WindowRect SdlWindow::GetClientRect() {
  WindowRect c;
  if (!window_) return c;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  return {x, y, x + w, y + h};
}

WindowRect SdlWindow::GetWindowRect() {
  const WindowRect c = GetClientRect();
  const WindowRect b = Borders();
  return {c.left - b.left, c.top - b.top, c.right + b.right, c.bottom + b.bottom};
}

void SdlWindow::BringToFront(bool topmost) {
  if (!window_) return;
  SDL_RaiseWindow(window_);
  if (topmost) SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
}

void SdlWindow::ShowCursor(bool show) {
  if (videoUp_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::InhibitScreenSaver(bool inhibit) {
  if (!videoUp_) return;
  if (inhibit) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlWindow::EnableTextInput(bool enable) {
  if (!videoUp_) return;
  if (enable) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlWindow::Queue(const WindowEvent& e) {
  std::lock_guard<std::mutex> g(mutex_);
  queue_.push_back(e);
}

void SdlWindow::Translate(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {  // also what an interrupt signal becomes
    Queue(Event(WindowEventKind::Close));
    return;
  }
  if (e.type != SDL_WINDOWEVENT || !window_ || e.window.windowID != SDL_GetWindowID(window_)) return;
  WindowEvent out;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: out = Event(WindowEventKind::Close); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out = Event(WindowEventKind::Activate, 1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out = Event(WindowEventKind::Activate, 0); break;
    case SDL_WINDOWEVENT_EXPOSED: out = Event(WindowEventKind::Paint); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out = Event(WindowEventKind::Size, (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) ? 1 : 0);
      out.width = e.window.data1;
      out.height = e.window.data2;
      break;
    case SDL_WINDOWEVENT_MOVED:
      out = Event(style_ == WindowStyle::FullScreen ? WindowEventKind::Moving : WindowEventKind::Move);
      out.x = e.window.data1;
      out.y = e.window.data2;
      break;
    default: return;
  }
  Queue(out);
}

void SdlWindow::Pump() {
  if (!videoUp_ || std::this_thread::get_id() != creator_) return;
  const Uint64 now = SDL_GetTicks64();
  if (now == lastPump_) return;  // at most once a millisecond
  lastPump_ = now;
  SDL_PumpEvents();
  SDL_Event events[32];
  int n;
  while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT)) > 0) {
    for (int i = 0; i < n; ++i) Translate(events[i]);
  }
  // Keyboard, mouse, pads and the rest are read as state (input watches its
  // events as they arrive); dropping them here keeps SDL's queue from filling.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_DROPCOMPLETE);
  SDL_FlushEvents(SDL_SENSORUPDATE, SDL_RENDER_TARGETS_RESET - 1);
  const DesktopInfo d = Desktop();
  if (window_ && !SameDesktop(d, lastDesktop_)) {
    lastDesktop_ = d;
    WindowEvent e = Event(WindowEventKind::DisplayChange, d.bitsPerPixel);
    e.width = d.width;
    e.height = d.height;
    Queue(e);
  }
}

bool SdlWindow::PeekEvent(WindowEvent* event) {
  if (std::this_thread::get_id() != creator_) return false;
  Pump();
  std::lock_guard<std::mutex> g(mutex_);
  if (queue_.empty()) return false;
  *event = queue_.front();
  return true;
}

bool SdlWindow::TakeEvent(WindowEvent* event) {
  if (std::this_thread::get_id() != creator_) return false;
  Pump();
  std::lock_guard<std::mutex> g(mutex_);
  if (queue_.empty()) return false;
  *event = queue_.front();
  queue_.pop_front();
  return true;
}

bool SdlWindow::TakeEventOfKind(WindowEventKind kind, WindowEvent* event) {
  if (std::this_thread::get_id() != creator_) return false;
  Pump();
  std::lock_guard<std::mutex> g(mutex_);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->kind != kind) continue;
    *event = *it;
    queue_.erase(it);
    return true;
  }
  return false;
}

void SdlWindow::PostEvent(const WindowEvent& event) { Queue(event); }

}  // namespace platform
