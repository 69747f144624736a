// config.ini: the display setting as a 4-byte little-endian integer
// (0 full screen, 1 window 320x240, 2 window 640x480).
#pragma once

constexpr const char* SettingsFileName = "config.ini";

// Reads config.ini into Game.DisplaySetting; a missing or unreadable file
// gives 1 (the small window), a short one changes only the bytes it holds.
void LoadDisplaySetting();
// Writes Game.DisplaySetting to config.ini; a failed write keeps the old file.
bool SaveDisplaySetting();
