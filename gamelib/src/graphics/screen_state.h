// The screen device's record: the display object, the screen mode, the main
// buffers (MEMIMG images in system memory), the present and the vertical blank.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "graphics/memimg.h"

namespace gamelib {

struct ScreenMode {
  int width = 0, height = 0;  // 0: not set (640 x 480)
  int colorBits = 0;          // 0: not set (16)
  int refreshRate = 0;        // 0: driver default
  int requestedBits = 0;      // the depth last asked for
};

// What keeps the frames to the blank: undecided until the first wait after a
// mode change.
enum BlankPacing { kPaceUndecided = 0, kPaceByClock, kPaceTryingMonitor, kPaceByMonitor };

struct ScreenDevice {
  bool open = false;               // the display object exists
  bool initialised = false;        // set after the first initialisation
  bool displayModeChanged = false; // a full-screen mode was entered
  bool softwareScreen = false;
  bool use3D = true;               // the option; off makes the next start-up use the software screen
  int waitVSync = 0;
  int presentMethod = 0;           // 1 BitBlt, 0 BltFast (timed while the log is on)
  int frameTimeMs = -1;
  int vsyncLeadMs = -1;
  uint32_t lastVSyncWait = 0;
  uint64_t nextBlankDue = 0;       // system counter; 0 after a mode change
  int blankPacing = 0;             // BlankPacing: the clock's or the monitor's
  int monitorRate = 0;             // Hz, while the monitor's sync is on
  int syncLong = 0, syncShort = 0; // frames in a row that took a period, or not
  uint64_t lastSyncedWait = 0;     // system counter; 0 before the first such frame
  int syncFrames = 0;              // since syncSince (system counter)
  uint64_t syncSince = 0;
  uint32_t lastModeChange = 0;
  bool modeChangedOnce = false;
  int scanLines = 0;
  uint32_t presentCount = 0, presentWraps = 0;
  uint64_t lastPresentUs = 0;
  uint64_t totalVideoMemory = 0;
  ColorFormat format{};            // the screen's format
  int formatKind = 3;              // ScreenFormatKind
  PixelFormatRecord pixelFormat{}; // as the display mode describes it
  // Main buffers: primary (front), back, two work images, depth.
  MEMIMG primary{}, back{}, work1{}, work2{}, depth{};
  // No draw writes the depth store: once filled with 0xFFFF it stays so, and
  // a clear of the screen need not fill it again each frame.
  bool depthFilled = false;
  bool surfacesMade = false;
  uint32_t palette[256] = {};      // 8-bit screens: 0x00RRGGBB
};

ScreenMode& CurrentScreenMode();
ScreenDevice& Device();

}  // namespace gamelib
