// Display service: display modes, the presentation target and system-memory
// surfaces the library draws into.
#pragma once

#include <cstdint>

namespace platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
  uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // The desktop's mode (bits per pixel as stored bytes x 8).
  virtual DisplayMode DesktopMode() = 0;
  // Enters a mode for window or full screen; refresh 0 means "any". False
  // when the mode (or the requested refresh) is refused.
  virtual bool SetMode(const DisplayMode& mode, bool fullScreen) = 0;
  virtual DisplayMode CurrentMode() = 0;
  // Shows a picture in the current mode's pixel format, scaled to the
  // window's client area (window) or the largest whole-number scale that
  // fits the desktop (full screen).
  virtual bool Present(const void* pixels, int pitch, int width, int height) = 0;
  // Vertical blank emulated from the refresh rate.
  virtual bool InVerticalBlank() = 0;
  virtual int ScanLine() = 0;
  // True once after the full-screen window lost the device.
  virtual bool TakeDeviceLost() = 0;
  virtual void Close() = 0;
};

}  // namespace platform
