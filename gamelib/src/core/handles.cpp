#include "core/handles.h"

#include "core/core_state.h"

namespace gamelib {

int HandleTableSize(HandleKind kind) {
  switch (kind) {
    case HandleKind::Graph: return 32768;
    case HandleKind::Sound: return 4096;
    case HandleKind::Font: return 40;
    case HandleKind::Image2D: return 32768;
    case HandleKind::SurfaceData: return 65536;
  }
  return 0;
}

int NextCheckNumber(HandleKind kind) {
  int& counter = Core().checkNumbers[static_cast<int>(kind)];
  const int value = counter;
  counter = value >= kHandleCheckMask ? 0 : value + 1;
  return value;
}

void ResetCheckNumber(HandleKind kind, int value) {
  Core().checkNumbers[static_cast<int>(kind)] = value & kHandleCheckMask;
}

}  // namespace gamelib
