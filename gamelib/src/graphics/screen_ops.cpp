// The display's public workers and the start-up and window steps it provides.
#include "graphics/screen_ops.h"

#include "graphics/graph/graph.h"
#include "graphics/screen_device.h"
#include "graphics/screen_present.h"
#include "graphics/screen_state.h"
#include "graphics/screen_surfaces.h"
#include "graphics/screen_timing.h"
#include "workers.h"

namespace gamelib {

// The software screen follows the 3D drawing option, which stays on unless a
// program switches it off before LibInit.
void SetUse3DOption(bool on) { Device().use3D = on; }
void ApplySoftwareScreenOption() { Device().softwareScreen = !Device().use3D; }

// Start-up and shutdown steps.
int InitDisplayDevice() { return InitScreenDevice(); }
void TermGraphicsAndDisplay() { TermScreenDevice(); }

// Window steps.
void GetRequestedScreenMode(int* width, int* height, int* colorBits) {
  const ScreenMode& m = CurrentScreenMode();
  *width = m.width ? m.width : 640;
  *height = m.height ? m.height : 480;
  *colorBits = m.colorBits ? m.colorBits : 16;
}
int ChangeScreenModeForWindowMode() { return ChangeScreenMode(-1, -1, -1, 1, -1); }
// The main buffers live in system memory: nothing of theirs is ever lost.
void RestoreDisplaySurfaces() {}
// Graph stores live in system memory here; a store that lost its pixels (a
// released plain surface) comes back blank, to be refilled by the reload.
void RestoreLostGraphs() {
  RestoreDisplaySurfaces();
  RecreateGraphSurfaces();
}
bool DisplayModeInForce() { return Device().displayModeChanged; }
int RebuildScreenDevice() { return RebuildScreenDeviceNow(); }
void PaintMainWindow() {
  if (Device().surfacesMade) ShowBuffer(Device().back, false);
}
int FollowDesktopChange() {
  if (!Device().open) return 0;
  return ChangeScreenMode(-1, -1, -1, 1, -1);
}

// Public workers.
int DoSetVSyncWait(int flag) {
  if ((Device().waitVSync != 0) != (flag != 0)) RestartBlankPacing();
  Device().waitVSync = flag;
  return 0;
}

int DoGetScreenSize(int* width, int* height) {
  const ScreenMode& m = CurrentScreenMode();
  if (width) *width = m.width ? m.width : 640;
  if (height) *height = m.height ? m.height : 480;
  return 0;
}

const PixelFormatRecord* DoGetScreenPixelFormat() { return &Device().pixelFormat; }

int DoPresentScreen() { return PresentScreenNow(); }

int DoSetScreenMode(int width, int height, int colorBits, int refreshRate) {
  return SetScreenModeNow(width, height, colorBits, refreshRate);
}

unsigned int DoMakeColor(int r, int g, int b) { return MakeScreenColor(r, g, b); }

}  // namespace gamelib
