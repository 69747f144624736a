/*
 * Input setup fails with -1, the keyboard refresh reports no change and the other input steps do
 * nothing.
 */
#include "core/subsystems.h"

namespace gamelib {
int InitInput() { return -1; }
void TermInput() {}
int RefreshKeyboard() { return 0; }
void UpdatePadVibration() {}
void SwitchPadVibrationEffects() {}
void ReacquireInputDevices() {}
}  // namespace gamelib
