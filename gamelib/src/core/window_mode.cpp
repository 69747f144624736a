// Window placement and style, the window-mode switch and the option setters
// that act on an existing window.
#include <string>

#include "core/host_text.h"
#include "core/log.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "core_text.h"
#include "graphics/screen_ops.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

// Both the library's flag and the platform's window must exist, so the placement calls do nothing
// before creation or after destruction.
bool HaveWindow() { return Runtime().mainWindowExists && platform::WindowService().Exists(); }

void PostSetCursor() { platform::WindowService().PostEvent({platform::WindowEventKind::SetCursor}); }

// Centres on the desktop the frame that holds the scaled client size, then records the client
// rectangle the platform reports.
void PlaceForWindowMode() {
  platform::Window& win = platform::WindowService();
  win.SetStyle(platform::WindowStyle::Windowed);
  int width = 0, height = 0;
  ScaledClientSize(&width, &height);
  platform::WindowRect r = win.AdjustRect({0, 0, width, height}, platform::WindowStyle::Windowed);
  // Example: a 1920-wide desktop and a 660-wide frame give dx 630. A frame wider than the desktop
  // gives a negative dx.
  const int dx = (Runtime().desktopWidth - r.Width()) / 2;
  const int dy = (Runtime().desktopHeight - r.Height()) / 2;
  r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  win.SetWindowRect(r, true);
  // A window larger than the desktop keeps its client area on it.
  const platform::WindowRect c = win.GetClientRect();
  if (c.left < 0 || c.top < 0) {
    r = {r.left - c.left, r.top - c.top, r.right - c.left, r.bottom - c.top};
    win.SetWindowRect(r, true);
  }
  RecordClientRect();
  SetCursorShown(true);
}

// The window covers the requested screen mode, unscaled, at 0, 0. The client values are set
// directly instead of being read back from the window.
void PlaceForFullScreen() {
  platform::Window& win = platform::WindowService();
  win.SetStyle(platform::WindowStyle::FullScreen);
  int width = 0, height = 0, bits = 0;
  GetRequestedScreenMode(&width, &height, &bits);
  Runtime().clientLeft = 0;
  Runtime().clientTop = 0;
  Runtime().clientWidth = width;
  Runtime().clientHeight = height;
  win.SetWindowRect({0, 0, width, height}, false);
  SetCursorShown(false);
}

}  // namespace

platform::WindowStyle CurrentStyle() {
  return Runtime().windowMode ? platform::WindowStyle::Windowed : platform::WindowStyle::FullScreen;
}

void ScaledClientSize(int* width, int* height) {
  int w = 0, h = 0, bits = 0;
  GetRequestedScreenMode(&w, &h, &bits);
  *width = ScaledSide(w);
  *height = ScaledSide(h);
}

void RecordClientRect() {
  const platform::WindowRect c = platform::WindowService().GetClientRect();
  Runtime().clientLeft = c.left;
  Runtime().clientTop = c.top;
  Runtime().clientWidth = c.Width();
  Runtime().clientHeight = c.Height();
}

void FitClientArea() {
  if (!HaveWindow()) return;
  platform::Window& win = platform::WindowService();
  int width = 0, height = 0;
  ScaledClientSize(&width, &height);
  const platform::WindowRect w = win.GetWindowRect();
  const platform::WindowRect c = win.GetClientRect();
  // Keeps the top-left corner and moves the far edges by the gap between the wanted and current
  // client size: a 630-wide client wanted at 640 moves right by 10.
  win.SetWindowRect({w.left, w.top, w.right + width - c.Width(), w.bottom + height - c.Height()}, true);
  if (Runtime().windowMode) {
    RecordClientRect();
    // Only the first fit in window mode applies the full style, and the flag is set first so later
    // fits skip it.
    if (!MainWindow().shownBefore) {
      MainWindow().shownBefore = 1;
      ApplyWindowStyle();
    }
  }
}

void ApplyWindowStyle() {
  if (!HaveWindow()) return;
  if (Runtime().windowMode) {
    LogText(core_text::kStyleToWindow);
    PlaceForWindowMode();
  } else {
    LogText(core_text::kStyleToFullScreen);
    PlaceForFullScreen();
  }
  LogText(core_text::kDone);
  platform::WindowService().BringToFront(false);
  PostSetCursor();
}

void AdaptMainWindowToScreen() {
  if (!HaveWindow()) return;
  if (Runtime().windowMode) {
    FitClientArea();
    return;
  }
  int width = 0, height = 0, bits = 0;
  GetRequestedScreenMode(&width, &height, &bits);
  platform::WindowService().SetWindowRect({0, 0, width, height}, false);
  Runtime().clientLeft = Runtime().clientTop = 0;
  Runtime().clientWidth = width;
  Runtime().clientHeight = height;
}

void ForceForeground(bool topmost) {
  if (HaveWindow()) platform::WindowService().BringToFront(topmost);
}

void ApplyCursorVisibility() {
  SetCursorShown(Runtime().windowMode != 0);
  PostSetCursor();
}

// The argument is turned into 0 or 1, so 5 and 1 count as the same mode. Before the window exists,
// only the flag changes.
int DoChangeWindowMode(int windowed) {
  LogText(core_text::kChangeWindowMode);
  windowed = windowed != 0;
  if (windowed == Runtime().windowMode) return 0;
  MainWindow().shownBefore = 1;
  Runtime().windowMode = windowed;
  LogText(windowed ? core_text::kWindowFlagSet : core_text::kWindowFlagCleared);
  if (!Runtime().mainWindowExists) return 0;
  MainWindowState& w = MainWindow();
  // While modeChanging is set, the move, size and display-change handlers leave the client values
  // alone.
  w.modeChanging = 1;
  w.displayChangeSeen = 0;
  ApplyWindowStyle();
  const int result = ChangeScreenModeForWindowMode();
  // Messages are pumped until this switch's display-change notice arrives or DoProcessMessage
  // returns nonzero. displayChangeSeen was cleared just before, so an earlier notice does not
  // count.
  while (DoProcessMessage() == 0 && !w.displayChangeSeen) {
  }
  w.modeChanging = 0;
  return result;
}

int DoSetMainWindowTitle(const char* title) {
  // A null title is stored as empty, and the window receives it through TextForDisplay.
  Options().title = title ? title : "";
  if (HaveWindow()) platform::WindowService().SetTitle(TextForDisplay(Options().title));
  return 0;
}

int DoSetWindowIconId(int id) {
  Options().iconId = id;
  if (HaveWindow()) platform::WindowService().SetClassIcon(id);
  return 0;
}

int DoSetWindowScale(double rate) {
  if (rate == Runtime().windowScale) return 0;
  // Any rate that is not positive becomes 1.0.
  Runtime().windowScale = rate > 0 ? rate : 1.0;
  ApplyWindowStyle();
  return 0;
}

// The argument is ignored.
unsigned int DoGetTickCountMs(int) { return platform::SystemService().Milliseconds(); }

}  // namespace gamelib
