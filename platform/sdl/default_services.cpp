// The services the real program runs on.
#include "platform/services.h"
#include "platform/codec.h"
#include "sdl/ft_glyphs.h"
#include "sdl/host_audio.h"
#include "sdl/sdl_display.h"
#include "sdl/host_system.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_window.h"

namespace platform {

// Each service is a function-local static, built on the first call and shared by every later call;
// at exit the statics are destroyed in reverse order of construction, so display goes first and
// system last.
ServiceSet MakeDefaultServices() {
  static HostSystem system;
  static HostAudio audio;
  ServiceSet set;
  set.system = &system;
  static SdlInput input;
  set.input = &input;
  static FtGlyphs glyphs;
  set.glyphs = &glyphs;
  static SdlWindow window;
  set.window = &window;
  set.audio = &audio;
  set.codec = &StandardCodec();
  static SdlDisplay display;
  set.display = &display;
  return set;
}

}  // namespace platform
