/*
 * Plays the window service. Creation and styling only set public fields a test inspects, while a
 * mutex-guarded queue carries scripted and posted events. Create records the calling thread, and
 * the peek and take calls answer only on that thread, so Create must come first. PostEvent and
 * Push may run on any thread.
 */
#include "fake_window.h"

namespace platform {

DesktopInfo FakeWindow::Desktop() { return desktop; }

bool FakeWindow::RegisterClass(int id) {
  if (failRegister) return false;
  classRegistered = true;
  iconId = id;
  return true;
}

void FakeWindow::UnregisterClass() { classRegistered = false; }
void FakeWindow::SetClassIcon(int id) { iconId = id; }

WindowRect FakeWindow::AdjustRect(const WindowRect& c, WindowStyle s) {
  if (s == WindowStyle::FullScreen) return c;
  // The frame widens the client rect outward: with frame {4, 24, 4, 4}, a client of 0,0,640,480
  // becomes -4,-24,644,484.
  return {c.left - frame.left, c.top - frame.top, c.right + frame.right, c.bottom + frame.bottom};
}

bool FakeWindow::Create(const std::string& t, const WindowRect& window, WindowStyle s) {
  if (failCreate) return false;
  std::lock_guard<std::mutex> g(mutex_);
  // Kept for OnCreatorThread; a second Create moves delivery to the new caller's thread.
  creator_ = std::this_thread::get_id();
  exists = true;
  shown = false;
  createCount++;
  title = t;
  style = s;
  windowRect = window;
  return true;
}

void FakeWindow::Destroy() {
  std::lock_guard<std::mutex> g(mutex_);
  exists = false;
  shown = false;
  std::deque<WindowEvent> kept;  // a destroyed window's messages go with it
  for (const WindowEvent& e : queue_) {
    // Only quit events outlive the window.
    if (e.kind == WindowEventKind::Quit) kept.push_back(e);
  }
  queue_.swap(kept);
}

bool FakeWindow::Exists() { return exists; }
void FakeWindow::Show() { shown = true; }
void FakeWindow::SetTitle(const std::string& t) { title = t; }
// Like the real service, a change between window and full screen reaches the
// library as a desktop change.
void FakeWindow::SetStyle(WindowStyle s) {
  // No event is pushed without a window or when the style is unchanged.
  if (!exists || s == style) return;
  style = s;
  if (s == WindowStyle::Windowed) topmost = false;
  Push(WindowEventKind::DisplayChange);
}
void FakeWindow::SetWindowRect(const WindowRect& window, bool) { windowRect = window; }
WindowRect FakeWindow::GetWindowRect() { return windowRect; }

WindowRect FakeWindow::GetClientRect() {
  if (style == WindowStyle::FullScreen) return windowRect;
  // Undoes AdjustRect by taking the frame off each side.
  return {windowRect.left + frame.left, windowRect.top + frame.top, windowRect.right - frame.right,
          windowRect.bottom - frame.bottom};
}

void FakeWindow::BringToFront(bool top) {
  frontCount++;
  if (top) topmost = true;
}

void FakeWindow::ShowCursor(bool show) { cursorShown = show; }
void FakeWindow::InhibitScreenSaver(bool inhibit) { screenSaverInhibited = inhibit; }
void FakeWindow::EnableTextInput(bool enable) { textInput = enable; }

bool FakeWindow::PeekEvent(WindowEvent* event) {
  std::lock_guard<std::mutex> g(mutex_);
  // Any other thread sees an empty queue even while events wait.
  if (!OnCreatorThread() || queue_.empty()) return false;
  *event = queue_.front();
  return true;
}

bool FakeWindow::TakeEvent(WindowEvent* event) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!OnCreatorThread() || queue_.empty()) return false;
  *event = queue_.front();
  queue_.pop_front();
  return true;
}

bool FakeWindow::TakeEventOfKind(WindowEventKind kind, WindowEvent* event) {
  std::lock_guard<std::mutex> g(mutex_);
  if (!OnCreatorThread()) return false;
  // Takes the first event of that kind, leaving earlier events of other kinds queued in order.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->kind != kind) continue;
    *event = *it;
    queue_.erase(it);
    return true;
  }
  return false;
}

void FakeWindow::PostEvent(const WindowEvent& event) {
  std::lock_guard<std::mutex> g(mutex_);
  // Posted kinds are recorded, and the event also waits in the queue like a scripted one.
  posted.push_back(event.kind);
  queue_.push_back(event);
}

void FakeWindow::Push(WindowEventKind kind, int value) {
  WindowEvent e;
  e.kind = kind;
  e.value = value;
  if (kind == WindowEventKind::DisplayChange) {
    // A display change carries the desktop's size and, unless a value is given, its depth: by
    // default 1920x1080 at 32.
    e.value = value ? value : desktop.bitsPerPixel;
    e.width = desktop.width;
    e.height = desktop.height;
  }
  std::lock_guard<std::mutex> g(mutex_);
  queue_.push_back(e);
}

size_t FakeWindow::Pending() {
  std::lock_guard<std::mutex> g(mutex_);
  return queue_.size();
}

}  // namespace platform
