// The services of the host this program is built for (SDL2 with FreeType on
// the desktop and in the browser), from the platform_sdl library. A program
// chooses them by installing them: platform::Install(platform::HostServices()).
#pragma once

#include "platform/services.h"

namespace platform {

// The SDL-backed services, as they are.
ServiceSet SdlServices();
// What a program runs on: the SDL-backed services, wrapped for recording,
// replaying and screenshots as the environment asks (GAMELIB_RECORD and the
// like). Made once; a tape that cannot be read ends the program with a message.
ServiceSet HostServices();

}  // namespace platform
