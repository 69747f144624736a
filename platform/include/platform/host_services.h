// The services of the host this program is built for: the Linux desktop's
// (platform/linux) or the browser's (platform/web), both over SDL2 with
// FreeType. A program chooses them by installing them:
// platform::Install(platform::HostServices()).
#pragma once

#include "platform/services.h"

namespace platform {

// The host's services, as they are.
ServiceSet SdlServices();
// What a program runs on: the host's services, wrapped for recording,
// replaying and screenshots as the environment asks (GAMELIB_RECORD and the
// like). Made once; a tape that cannot be read ends the program with a message.
ServiceSet HostServices();

// A new audio service over the host's SDL2 output; the caller owns it.
Audio* MakeHostAudio();

}  // namespace platform
