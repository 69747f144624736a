#include "core/subsystems.h"

namespace gamelib {
void WaitWhileInactive() {}
}  // namespace gamelib
