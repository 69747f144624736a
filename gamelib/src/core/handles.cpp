/*
 * Keeps the next check number of each handle kind in the core state.
 */
#include "core/handles.h"

#include "core/core_state.h"

namespace gamelib {

int NextCheckNumber(HandleKind kind) {
  int& counter = Core().checkNumbers[static_cast<int>(kind)];
  const int value = counter;
  // After 2047 the counter returns to 0, so it always fits the handle's 11 check bits.
  counter = value >= kHandleCheckMask ? 0 : value + 1;
  return value;
}

void ResetCheckNumber(HandleKind kind, int value) {
  Core().checkNumbers[static_cast<int>(kind)] = value & kHandleCheckMask;
}

}  // namespace gamelib
