// The steps that start-up, shutdown and the message pump run in the other
// areas; each area implements its own.
#pragma once

namespace gamelib {

// Files.
void ResetArchiveTable();
bool ArchiveEnabled();  // SetArchiveEnabled's choice
void InstallFileAccessTable(bool archivesEnabled);
void InstallStreamTables();
void CloseUnusedArchives();
void ForgetArchiveCache();  // the name of the archive found last

// Graphics.
void ApplySoftwareScreenOption();
void InstallDefaultGraphRestore();
int InitDisplayDevice();  // negative on failure
void TermGraphicsAndDisplay();
void FirstDrawingUse();
// Used by the main window and its messages.
void GetRequestedScreenMode(int* width, int* height, int* colorBits);  // unset: 640, 480, 16
int ChangeScreenModeForWindowMode();  // forced rebuild after the window mode flag changed
void RestoreDisplaySurfaces();        // on activation
bool DisplayModeInForce();            // full screen holds a display mode of its own
int RebuildScreenDevice();            // on activation after the display was lost
void PaintMainWindow();               // the window needs its picture again (library initialised)
void ResetDrawingArea();              // the window moved
int FollowDesktopChange();            // the desktop changed: re-read its format, rebuild the device
void RestoreLostGraphs();             // after waiting for the window to become active

// Text, run by the graph manager's start-up and shutdown.
int InitFontSystem();
void TermFontSystem();

// Input.
int InitInput();  // 0, or 1 when the keyboard notice could not be set up; -1 on failure
void TermInput();
int RefreshKeyboard();        // ProcessMessage runs it on the main thread
void UpdatePadVibration();    // every ProcessMessage, on every thread
void SwitchPadVibrationEffects();  // on activation and deactivation
void ReacquireInputDevices(); // on activation

// Core, used by drawing and input reads.
void WaitWhileInactive();
// Core, used by the screen device: the main window takes the size of the
// screen mode now in force (scaled in window mode, unscaled at 0, 0 in full
// screen). Nothing without a window.
void AdaptMainWindowToScreen();

// Sound.
int InitSoundDevice();
int TermSoundDevice();  // -1 when the device was not open
void SoundEndStep();

}  // namespace gamelib
