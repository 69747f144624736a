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
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/window_operations.h"
#undef PLATFORM_OPERATION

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
