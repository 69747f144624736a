// Library-wide start-up and window state that several areas read. The core
// (start-up, window and messages) owns and changes it; other areas only read.
#pragma once

#include <atomic>
#include <cstdint>

namespace gamelib {

struct RuntimeState {
  uint32_t mainThreadId = 0;          // thread that ran LibInit
  int libraryInitialised = 0;
  int ending = 0;                     // set at the start of LibEnd
  int windowMode = 0;                 // 1 window, 0 full screen
  double windowScale = 1.0;           // read through WindowScale()
  int activeFlag = 0;
  std::atomic<int> endFlag{0};        // the main window is gone
  int displayLostFlag = 0;
  int closePosted = 0;                // the library posted its own close request
  int mainWindowExists = 0;           // from window creation to teardown (a closed window still counts)
  // The client area on the desktop in window mode (follows moves and scale);
  // 0, 0 and the screen size in full screen.
  int clientLeft = 0, clientTop = 0, clientWidth = 0, clientHeight = 0;
  int desktopWidth = 0, desktopHeight = 0, desktopBits = 0;
};

RuntimeState& Runtime();

// A stored scale not above 0 reads as 1.0.
inline double WindowScale() {
  const double s = Runtime().windowScale;
  return s > 0 ? s : 1.0;
}

// A screen side scaled for the window: whatever the scale (huge, infinite or
// tiny), a side a window can have, at least 1 and at most 32767 pixels.
inline int ScaledSide(int side) {
  constexpr double kMaxSide = 32767;
  const double scaled = side * WindowScale();
  return scaled < 1 ? 1 : scaled > kMaxSide ? static_cast<int>(kMaxSide) : static_cast<int>(scaled);
}

bool IsMainThread();

}  // namespace gamelib
