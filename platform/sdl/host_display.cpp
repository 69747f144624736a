// The display of the program on Linux: SDL's renderer on the main window.
#include "sdl/sdl_display.h"

namespace platform {

Display& HostDisplay() {
  static SdlDisplay display;
  return display;
}

}  // namespace platform
