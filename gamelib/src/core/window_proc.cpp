// The main window's procedure: what each message does to the library.
#include "core/log.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "core_text.h"
#include "graphics/draw/draw_state.h"
#include "graphics/screen_ops.h"
#include "input/input_device.h"
#include "platform/services.h"

namespace gamelib {
namespace {

using platform::WindowEvent;
using platform::WindowEventKind;

void PostCloseOnce() {
  if (Runtime().closePosted) return;
  Runtime().closePosted = 1;
  platform::WindowService().PostEvent({WindowEventKind::Close});
}

void OnDestroy() {
  LogText(core_text::kWindowDestroying);
  MainWindow().destroyed = 1;
  LogText(core_text::kReadyToEnd);
  platform::WindowService().PostEvent({WindowEventKind::Quit});
  Runtime().endFlag = 1;
}

void OnActivate(int value) {
  RuntimeState& r = Runtime();
  r.activeFlag = (value & 0xFFFF) != 0;
  if (MainWindow().creating) return;
  if (r.activeFlag) {
    RestoreDisplaySurfaces();
    if (!r.windowMode && r.displayLostFlag && r.libraryInitialised) {
      RebuildScreenDevice();
      r.displayLostFlag = 0;
    }
    ReacquireInputDevices();
  } else if (!r.windowMode && DisplayModeInForce()) {
    r.displayLostFlag = 1;
  }
  SwitchPadVibrationEffects();
}

void OnPaint() {
  MainWindow().painting = 1;
  if (Runtime().libraryInitialised) PaintMainWindow();
  MainWindow().painting = 0;
}

void OnMove(const WindowEvent& e) {
  RuntimeState& r = Runtime();
  if (!r.windowMode || MainWindow().modeChanging) return;
  r.clientLeft = e.x;
  r.clientTop = e.y;
  ResetDrawingArea();
}

// A full-screen window stays where it is.
void OnMoving() {
  if (Runtime().windowMode) return;
  int width = 0, height = 0, bits = 0;
  GetRequestedScreenMode(&width, &height, &bits);
  platform::WindowService().SetWindowRect({0, 0, width, height}, false);
}

// The screen follows a desktop change in window mode when it still can;
// otherwise the program ends rather than draw into a desktop it cannot use.
void OnDisplayChange(const WindowEvent& e) {
  RuntimeState& r = Runtime();
  r.desktopWidth = e.width;
  r.desktopHeight = e.height;
  r.desktopBits = e.value;
  if (r.windowMode && !MainWindow().modeChanging) {
    int width = 0, height = 0, bits = 0;
    GetRequestedScreenMode(&width, &height, &bits);
    const bool differs = e.value != bits || e.width != width || e.height != height;
    const bool followable = e.value != 24 && (e.value == bits || e.value != 8) && e.width >= width && e.height >= height;
    if (differs && followable) {
      FollowDesktopChange();
    } else if (differs) {
      LogText(core_text::kEndNoRestore);
      LogText(core_text::kEndScreenUnfit);
      PostCloseOnce();
    }
  }
  MainWindow().displayChangeSeen = 1;
}

// The player may resize or maximise the window: the client area keeps the
// size it was given and the display fits the picture into it.
void OnSize() {
  if (Runtime().windowMode && !MainWindow().modeChanging && !MainWindow().creating) RecordClientRect();
}

void OnSetCursor() {
  const bool fullScreenDefault = !Runtime().windowMode && Options().cursorChoice < 0;
  if (fullScreenDefault || !MainWindow().cursorShown) platform::WindowService().ShowCursor(false);
}

}  // namespace

void DestroyMainWindow() {
  if (!platform::WindowService().Exists()) return;  // already gone: no second notice
  platform::WindowService().Destroy();
  WindowProcedure({WindowEventKind::Destroy});
}

void WindowProcedure(const WindowEvent& e) {
  switch (e.kind) {
    case WindowEventKind::Destroy:
      OnDestroy();
      break;
    case WindowEventKind::Close:
      LogText(core_text::kWindowClosing);
      DestroyMainWindow();
      break;
    case WindowEventKind::Activate:
      OnActivate(e.value);
      break;
    case WindowEventKind::Paint:
      OnPaint();
      break;
    case WindowEventKind::Size:
      OnSize();
      break;
    case WindowEventKind::Move:
      OnMove(e);
      break;
    case WindowEventKind::Moving:
      OnMoving();
      break;
    case WindowEventKind::DisplayChange:
      OnDisplayChange(e);
      break;
    case WindowEventKind::SetCursor:
      OnSetCursor();
      break;
    case WindowEventKind::ScreenSaver:  // refused: the screen saver does not start
    case WindowEventKind::Quit:
      break;
  }
}

}  // namespace gamelib
