// The services of the program on the Linux desktop: the window, the display,
// input and sound over SDL2; glyphs drawn by FreeType from the fonts
// fontconfig finds; the POSIX clock and single-instance lock, with X11 to
// bring a running copy's window to the front; ALSA quieted before the sound
// starts.
#include "platform/host_services.h"

#include "alsa/alsa_diagnostics.h"
#include "codec/standard_codec.h"
#include "fontconfig/font_match.h"
#include "freetype/ft_glyphs.h"
#include "posix/posix_system.h"
#include "replay/replay.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_window.h"
#include "x11/running_window.h"

namespace platform {
namespace {

// Made in this order, so taken down in the reverse one at exit.
struct LinuxServices {
  PosixSystem system{{.raiseWindowOfProcess = &RaiseWindowOfProcess}};
  SdlAudio audio{{.beforeStart = &QuietAlsaDiagnostics}};
  SdlInput input;
  FtGlyphs glyphs{&FindFontFile, &FindFallbackFile};
  SdlWindow window;
  SdlDisplay display;
  Codec& codec = StandardCodec();
};

}  // namespace

Audio* MakeHostAudio() { return new SdlAudio({.beforeStart = &QuietAlsaDiagnostics}); }

ServiceSet SdlServices() {
  static LinuxServices services;
  return SetOf(services);
}

ServiceSet HostServices() { return WrapForEnvironment(SdlServices()); }

}  // namespace platform
