#include "core/subsystems.h"

namespace gamelib {
int InitFontSystem() { return 0; }
void TermFontSystem() {}
}  // namespace gamelib
