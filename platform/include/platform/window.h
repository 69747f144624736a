// Window service: the one main window, its class (the marker of a running
// copy), styles, placement, cursor, screen saver, and the message queue that
// the library's window procedure consumes. Rectangles are in desktop
// coordinates, right and bottom exclusive.
#pragma once

#include <string>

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

class Window {
 public:
  virtual ~Window() = default;
  virtual DesktopInfo Desktop() = 0;

  // The class is what another running copy finds: false when registration
  // fails. iconId names the program's icon resource; 0 the system default.
  virtual bool RegisterClass(int iconId) = 0;
  virtual void UnregisterClass() = 0;
  virtual void SetClassIcon(int iconId) = 0;

  // The window rectangle whose client area is client, for a style.
  virtual WindowRect AdjustRect(const WindowRect& client, WindowStyle style) = 0;
  // Creates the window (not yet shown) at a window rectangle; texts are
  // Shift-JIS. The creating thread is the one that receives its messages.
  virtual bool Create(const std::string& title, const WindowRect& window, WindowStyle style) = 0;
  // Destroys the window; the caller runs its own destroy handling.
  virtual void Destroy() = 0;
  virtual bool Exists() = 0;
  virtual void Show() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetStyle(WindowStyle style) = 0;
  virtual void SetWindowRect(const WindowRect& window, bool redraw) = 0;
  virtual WindowRect GetWindowRect() = 0;
  virtual WindowRect GetClientRect() = 0;
  // Brings the window to the foreground (and keeps it above others).
  virtual void BringToFront(bool topmost) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual void InhibitScreenSaver(bool inhibit) = 0;
  virtual void EnableTextInput(bool enable) = 0;

  // The queue. Only the thread that created the window sees its messages;
  // other threads find it empty. Peek looks without removing.
  virtual bool PeekEvent(WindowEvent* event) = 0;
  virtual bool TakeEvent(WindowEvent* event) = 0;
  // Takes the first queued message of one kind, wherever it stands.
  virtual bool TakeEventOfKind(WindowEventKind kind, WindowEvent* event) = 0;
  virtual void PostEvent(const WindowEvent& event) = 0;
};

}  // namespace platform
