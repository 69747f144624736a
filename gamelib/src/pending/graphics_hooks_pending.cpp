#include "core/subsystems.h"

namespace gamelib {
void ResetDrawingArea() {}
}  // namespace gamelib
