// The display setting kept in config.ini (read and written by settings.h).
#pragma once

// Passes the display setting to the library before it starts. Values other
// than 0, 1 and 2 leave the library's defaults.
void ApplyDisplaySetting();

// Switches the running game to a display setting (0 full screen, 1 and 2 the
// two windows) and records it in config.ini. A switch between full screen and
// window deletes every graph and font, so the game's assets are loaded anew
// and the back buffer is selected again.
void ChangeDisplaySetting(int setting);
