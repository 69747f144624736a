// The input devices as start-up, shutdown, the message pump and the window
// drive them.
#pragma once

namespace gamelib {

int InitInput();  // 0, or 1 when the keyboard notice could not be set up; -1 on failure
void TermInput();
int RefreshKeyboard();             // ProcessMessage runs it on the main thread
void UpdatePadVibration();         // every ProcessMessage, on every thread
void SwitchPadVibrationEffects();  // on activation and deactivation
void ReacquireInputDevices();      // on activation

}  // namespace gamelib
