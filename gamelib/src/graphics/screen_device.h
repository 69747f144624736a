// Bringing the display up, changing the screen mode, taking it down.
#pragma once

#include <cstdint>

namespace gamelib {

int InitScreenDevice();
void TermScreenDevice();
int ChangeScreenMode(int width, int height, int bits, int force, int refresh);
int SetScreenModeNow(int width, int height, int bits, int refresh);
int RebuildScreenDeviceNow();
uint32_t MakeScreenColor(int r, int g, int b);

}  // namespace gamelib
