// The services the real program runs on.
#include "platform/host_services.h"

#include "platform/codec.h"
#include "sdl/ft_glyphs.h"
#include "sdl/host_audio.h"
#include "sdl/host_system.h"
#include "sdl/replay/replay.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_window.h"

namespace platform {

ServiceSet SdlServices() {
  // Made in this order, so taken down in the reverse one at exit.
  static HostSystem system;
  static HostAudio audio;
  static SdlInput input;
  static FtGlyphs glyphs;
  static SdlWindow window;
  Display& display = HostDisplay();
  return {&system, &window, &display, &input, &audio, &glyphs, &StandardCodec()};
}

ServiceSet HostServices() {
  static const ServiceSet services = WrapForEnvironment(SdlServices());
  return services;
}

}  // namespace platform
