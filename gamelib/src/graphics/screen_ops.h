// What the display offers start-up, shutdown and the main window.
#pragma once

namespace gamelib {

// The 3D drawing option (on by default); off makes the next start-up use the
// software screen.
void SetUse3DOption(bool on);
void ApplySoftwareScreenOption();

int InitDisplayDevice();  // negative on failure
void TermGraphicsAndDisplay();

// Used by the main window and its messages.
void GetRequestedScreenMode(int* width, int* height, int* colorBits);  // unset: 640, 480, 16
int ChangeScreenModeForWindowMode();  // forced rebuild after the window mode flag changed
void RestoreDisplaySurfaces();        // on activation
bool DisplayModeInForce();            // full screen holds a display mode of its own
int RebuildScreenDevice();            // on activation after the display was lost
void PaintMainWindow();               // the window needs its picture again (library initialised)
int FollowDesktopChange();            // the desktop changed: re-read its format, rebuild the device
void RestoreLostGraphs();             // after waiting for the window to become active

}  // namespace gamelib
