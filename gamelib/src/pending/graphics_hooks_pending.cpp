#include "core/subsystems.h"

namespace gamelib {
void InstallDefaultGraphRestore() {}
void FirstDrawingUse() {}
void ResetDrawingArea() {}
void RestoreLostGraphs() {}
}  // namespace gamelib
