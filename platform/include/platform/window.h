// Window service: the one main window, its class (the marker of a running
// copy), styles, placement, cursor, screen saver, and the message queue that
// the library's window procedure consumes. Rectangles are in desktop
// coordinates, right and bottom exclusive.
#pragma once

#include <string>

#include "platform/operations.h"

namespace platform {

enum class WindowEventKind {
  Activate,       // value: 1 active, 0 inactive
  Close,          // the user asked to close
  Destroy,        // the window is gone
  Paint,
  Size,           // width, height of the client area; value 1 when maximised
  Move,           // x, y: the client area's new top-left corner
  Moving,         // the user drags the window; x, y the proposed top-left
  DisplayChange,  // the desktop's mode changed: value bits per pixel, width, height
  ScreenSaver,    // the system wants to start the screen saver
  SetCursor,      // the cursor is over the window: re-apply its visibility
  Quit,           // the thread's quit message (addressed to no window)
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Paint;
  int value = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;
};

struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

enum class WindowStyle { Windowed, FullScreen };

struct DesktopInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // stored bytes per pixel x 8
};

// Each operation, with what it does, is one line of window_operations.h.
class Window {
 public:
  virtual ~Window() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/window_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
