#include "core/subsystems.h"

namespace gamelib {
int InitInput() { return -1; }
void TermInput() {}
}  // namespace gamelib
