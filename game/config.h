// The display setting kept in config.ini (read and written by settings.h).
#pragma once

// Passes the display setting to the library before it starts. Values other
// than 0, 1 and 2 leave the library's defaults.
void ApplyDisplaySetting();
