#include "core/subsystems.h"

namespace gamelib {
void ApplySoftwareScreenOption() {}
void InstallDefaultGraphRestore() {}
int InitDisplayDevice() { return -1; }
void TermGraphicsAndDisplay() {}
void FirstDrawingUse() {}
void GetRequestedScreenMode(int* width, int* height, int* colorBits) {
  *width = 640;
  *height = 480;
  *colorBits = 16;
}
int ChangeScreenModeForWindowMode() { return 0; }
void RestoreDisplaySurfaces() {}
bool DisplayModeInForce() { return false; }
int RebuildScreenDevice() { return 0; }
void PaintMainWindow() {}
void ResetDrawingArea() {}
int FollowDesktopChange() { return 0; }
void RestoreLostGraphs() {}
}  // namespace gamelib
