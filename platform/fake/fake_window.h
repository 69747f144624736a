// The test window service: records what the library asked of the window,
// fails class registration or creation on request, and delivers the messages a
// test scripts (activation, close, display change...) to the creating thread.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"

namespace platform {

class FakeWindow : public Window {
 public:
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

  // What a test scripts.
  void Push(WindowEventKind kind, int value = 0);
  size_t Pending();

  DesktopInfo desktop{1920, 1080, 32};
  WindowRect frame{4, 24, 4, 4};  // border widths of the windowed style
  bool failRegister = false;
  bool failCreate = false;

  // What the library did.
  bool classRegistered = false;
  int iconId = -1;
  bool exists = false;
  bool shown = false;
  int createCount = 0;
  std::string title;
  WindowStyle style = WindowStyle::Windowed;
  WindowRect windowRect;
  bool cursorShown = true;
  bool screenSaverInhibited = false;
  bool textInput = true;
  bool topmost = false;
  int frontCount = 0;
  std::vector<WindowEventKind> posted;  // kinds the library posted itself

 private:
  bool OnCreatorThread() const { return std::this_thread::get_id() == creator_; }

  std::mutex mutex_;
  std::deque<WindowEvent> queue_;
  std::thread::id creator_;
};

}  // namespace platform
