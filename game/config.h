// The display setting kept in config.ini.
#pragma once

// Reads config.ini into Game.DisplaySetting: 4 bytes, little-endian. A missing
// file means a 320x240 window (1); a short file leaves the bytes it lacks as
// they were.
void ReadDisplaySetting();

// Passes the display setting to the library before it starts. Values other
// than 0, 1 and 2 leave the library's defaults.
void ApplyDisplaySetting();
