// SDL on Linux knows the pads it can map from its own database.
#include "sdl/sdl_input.h"

namespace platform {

void AddKnownControllerMapping(int pad) {}

}  // namespace platform
