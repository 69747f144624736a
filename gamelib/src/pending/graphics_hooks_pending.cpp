#include "core/subsystems.h"
#include "workers.h"

namespace gamelib {
void ApplySoftwareScreenOption() {}
void InstallDefaultGraphRestore() {}
int InitDisplayDevice() { return -1; }
void TermGraphicsAndDisplay() {}
void FirstDrawingUse() {}
// The screen mode is only recorded until the display device exists.
static int g_screenWidth = 0, g_screenHeight = 0, g_screenBits = 0;
int DoSetScreenMode(int width, int height, int colorBits, int) {
  g_screenWidth = width;
  g_screenHeight = height;
  g_screenBits = colorBits;
  return 0;
}
void GetRequestedScreenMode(int* width, int* height, int* colorBits) {
  *width = g_screenWidth > 0 ? g_screenWidth : 640;
  *height = g_screenHeight > 0 ? g_screenHeight : 480;
  *colorBits = g_screenBits > 0 ? g_screenBits : 16;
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
