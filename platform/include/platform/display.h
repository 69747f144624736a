// Display service: the display "object" of the library's screen device.
// Display modes (8, 16 or 32 bits, a refresh request that may be refused),
// the presentation of a picture into the main window, the vertical blank and
// scan line, and the notice that the full-screen display was lost.
#pragma once

#include <cstdint>
#include <string>

#include "platform/operations.h"

namespace platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // stored bytes per pixel x 8
  int refreshRate = 0;   // Hz, 0 unknown
  uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

struct DisplayDriverInfo {
  std::string driver;       // driver name
  uint16_t version[4] = {}; // high word first
  std::string description;
  uint64_t totalMemory = 0; // bytes
  uint64_t freeMemory = 0;
};

// A picture to show: pixels in the layout of `mode` (16-bit 5:6:5, 32-bit
// X8R8G8B8, or 8-bit indices into palette of 256 0x00RRGGBB entries).
struct Picture {
  const void* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  int bitsPerPixel = 16;
  const uint32_t* palette = nullptr;
  // The program's own present of a finished frame, as opposed to a repaint of
  // the window or the picture shown by a mode change.
  bool endsFrame = false;
};

// Each operation, with what it does, is one line of display_operations.h.
class Display {
 public:
  virtual ~Display() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/display_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
