// The steps start-up, shutdown and the message pump run in other areas. Each
// area implements its own; until it does, gamelib/src/pending/ holds a stand-in.
#pragma once

namespace gamelib {

// Files.
void ResetArchiveTable();
void InstallFileAccessTable(bool archivesEnabled);
void InstallStreamTables();
void CloseUnusedArchives();

// Graphics.
void ApplySoftwareScreenOption();
void InstallDefaultGraphRestore();
int InitDisplayDevice();  // negative on failure
void TermGraphicsAndDisplay();
void FirstDrawingUse();

// Input.
int InitInput();  // 0, or 1 when the keyboard notice could not be set up; -1 on failure
void TermInput();
int RefreshKeyboard();        // ProcessMessage runs it on the main thread
void UpdatePadVibration();    // every ProcessMessage, on every thread
void SwitchPadVibrationEffects();  // on activation and deactivation
void ReacquireInputDevices(); // on activation

// Core, used by drawing and input reads.
void WaitWhileInactive();

// Sound.
int InitSoundDevice();
void TermSoundDevice();
void SoundEndStep();

}  // namespace gamelib
