// Window service: the one main window and its event queue. The window
// procedure of the library consumes the events.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class WindowEventKind {
  Activate,       // value: 1 active, 0 inactive
  Close,          // the user asked to close
  Destroy,
  Paint,
  Size,
  Move,
  DisplayChange,  // the desktop's mode changed
  Quit,
};

struct WindowEvent {
  WindowEventKind kind;
  int value = 0;
  int x = 0, y = 0;
};

struct DesktopInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // stored bytes per pixel x 8
};

class Window {
 public:
  virtual ~Window() = default;
  virtual DesktopInfo Desktop() = 0;
  // Creates the hidden window with the given client size; false on failure.
  virtual bool Create(const std::string& titleUtf8, int clientWidth, int clientHeight, bool fullScreen) = 0;
  virtual void Destroy() = 0;
  virtual bool Exists() = 0;
  virtual void Show() = 0;
  virtual void SetTitle(const std::string& titleUtf8) = 0;
  // Icon by the program's icon resource id.
  virtual void SetIcon(int resourceId) = 0;
  virtual void SetFullScreen(bool fullScreen) = 0;
  virtual void SetClientRect(int x, int y, int width, int height) = 0;
  virtual void GetClientRect(int* x, int* y, int* width, int* height) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual void InhibitScreenSaver(bool inhibit) = 0;
  // Moves pending host events into the queue and takes the next one.
  virtual bool PollEvent(WindowEvent* event) = 0;
  // Blocks until an event is pending or ms have passed.
  virtual bool WaitEvent(WindowEvent* event, int ms) = 0;
  // Puts an event on the queue (the library posts its own messages).
  virtual void PostEvent(const WindowEvent& event) = 0;
};

}  // namespace platform
