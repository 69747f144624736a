// The core's own window state: what the set-up resets, what the message pump
// and the window procedure keep between calls, and the window options that
// survive every LibInit. Shared state other areas read is in runtime.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/window.h"

namespace gamelib {

struct WindowOptions {
  std::string title;  // empty: "GameLib" at window creation
  int iconId = 0;
  int cursorChoice = -1;  // SetMouseCursorVisible's: -1 none made, 0 hidden, 1 shown
};

struct MainWindowState {
  int shownBefore = 0;        // the style carries the visible bit
  int destroyed = 0;
  int creating = 0;           // activation handling is skipped meanwhile
  int modeChanging = 0;
  int displayChangeSeen = 0;
  int painting = 0;
  int cursorShown = 1;
  int inProcessMessage = 0;   // re-entry guard
  int textCodePage = 1;
  uint64_t counterFrequency = 0;
  int counterUsed = 0;
  uint32_t timerPeriodMs = 1;
  std::thread messageThread;
  std::atomic<int> messageThreadEnded{1};
  std::atomic<uint32_t> messageThreadId{0};
};

WindowOptions& Options();
MainWindowState& MainWindow();

// The window's class name: also how a second running copy is recognised.
inline constexpr const char* kWindowClassName = "GameLib";

// Set-up and teardown run by start-up and shutdown.
int SetUpMainWindow();
void TearDownMainWindow();

// Window placement.
void ScaledClientSize(int* width, int* height);
void FitClientArea();
void ApplyWindowStyle();
void ForceForeground(bool topmost);
void ApplyCursorVisibility();
// Shows or hides the pointer: as the mode wants (modeDefault) unless the
// program chose (SetMouseCursorVisible).
void SetCursorShown(bool modeDefault);
void RecordClientRect();
platform::WindowStyle CurrentStyle();
// The main window takes the size of the screen mode now in force (scaled in
// window mode, unscaled at 0, 0 in full screen). Nothing without a window.
void AdaptMainWindowToScreen();

// The window procedure: handles one message taken from the queue (or sent
// directly, as the destroy notice is).
void WindowProcedure(const platform::WindowEvent& event);
void DestroyMainWindow();

void StartMessageThread();
void WaitForMessageThread();

}  // namespace gamelib
