#include "core/subsystems.h"

namespace gamelib {
void ApplySoftwareScreenOption() {}
void InstallDefaultGraphRestore() {}
int InitDisplayDevice() { return -1; }
void TermGraphicsAndDisplay() {}
void FirstDrawingUse() {}
}  // namespace gamelib
