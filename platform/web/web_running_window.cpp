// A page cannot reach another tab's window: a refused second copy only says so.
#include "sdl/running_window.h"

namespace platform {

bool RaiseWindowOfProcess(long pid) { return false; }

}  // namespace platform
