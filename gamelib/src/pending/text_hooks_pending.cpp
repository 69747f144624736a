#include "core/subsystems.h"

namespace gamelib {
void TermFontSystem() {}
}  // namespace gamelib
