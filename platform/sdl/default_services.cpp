// The services the real program runs on.
#include "platform/services.h"
#include "sdl/ft_glyphs.h"
#include "sdl/host_system.h"
#include "sdl/sdl_input.h"

namespace platform {

ServiceSet MakeDefaultServices() {
  static HostSystem system;
  ServiceSet set;
  set.system = &system;
  static SdlInput input;
  set.input = &input;
  static FtGlyphs glyphs;
  set.glyphs = &glyphs;
  return set;
}

}  // namespace platform
