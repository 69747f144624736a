// The services the real program runs on.
#include "platform/services.h"
#include "sdl/ft_glyphs.h"
#include "sdl/host_system.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_window.h"

namespace platform {

ServiceSet MakeDefaultServices() {
  static HostSystem system;
  ServiceSet set;
  set.system = &system;
  static SdlInput input;
  set.input = &input;
  static FtGlyphs glyphs;
  set.glyphs = &glyphs;
  static SdlWindow window;
  set.window = &window;
  return set;
}

}  // namespace platform
