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
int InitInput();  // -1 on failure
void TermInput();

// Sound.
int InitSoundDevice();
void TermSoundDevice();
void SoundEndStep();

}  // namespace gamelib
