// The browser's sound has no ALSA beneath it, and a page cannot load a
// library at run time: there is nothing to quiet.
#include "sdl/host_notices.h"

namespace platform {

void QuietAlsaDiagnostics() {}

}  // namespace platform
