// The vertical blank: the frame period, the present method and the wait of
// every present.
#pragma once

namespace gamelib {

void MeasureFramePeriod();
void ChoosePresentMethod();
void WaitForVSync();
// After a mode change or a change of the wait flag: the next frame paces
// afresh, and chooses between the clock and the monitor's own sync.
void RestartBlankPacing();

}  // namespace gamelib
