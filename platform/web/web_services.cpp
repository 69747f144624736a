// The services of the program in the browser: those of the desktop over SDL2,
// FreeType and POSIX, but the pictures go straight to the page's canvas, fonts
// are found among those packed with the page, the browser's standard gamepads
// get their controller layout, a sleep to a point of the clock is a sleep for
// what is left, the sound device closes only once the page's thread has left
// its audio handler, and no other copy's window can be raised nor ALSA
// quieted.
#include "platform/host_services.h"

#include "codec/standard_codec.h"
#include "freetype/ft_glyphs.h"
#include "posix/posix_system.h"
#include "replay/replay.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_window.h"
#include "web/page_display.h"
#include "web/web_parts.h"

namespace platform {
namespace {

// Made in this order, so taken down in the reverse one at exit.
struct WebServices {
  PosixSystem system{{.sleepUntilNs = &SleepUntilNsByWhatIsLeft}};
  SdlAudio audio{{.opened = &GuardPageAudio, .closing = &ClosingPageAudio}};
  SdlInput input{&AddStandardGamepadMapping};
  FtGlyphs glyphs{&FindPackedFontFile, &FindPackedFallbackFile};
  SdlWindow window;
  PageDisplay display;
  Codec& codec = StandardCodec();
};

}  // namespace

Audio* MakeHostAudio() { return new SdlAudio({.opened = &GuardPageAudio, .closing = &ClosingPageAudio}); }

ServiceSet SdlServices() {
  static WebServices services;
  return SetOf(services);
}

ServiceSet HostServices() { return WrapForEnvironment(SdlServices()); }

}  // namespace platform
