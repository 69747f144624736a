// F11 and Alt+Enter: full screen and back, from any scene.
#pragma once

// Key codes of the library's keyboard table.
constexpr int KeyF11 = 0x57;
constexpr int KeyEnter = 0x1C, KeyPadEnter = 0x9C;
constexpr int KeyLeftAlt = 0x38, KeyRightAlt = 0xB8;

// Switches between full screen and the window last used when F11 or
// Alt+Enter goes down, as the option screen's items do.
void FullScreenKeyStep();
