// What the message pump offers the other areas.
#pragma once

namespace gamelib {

// Runs the window's messages until it is active again, then restores what
// the display lost meanwhile. Nothing without a window.
void WaitWhileInactive();

}  // namespace gamelib
