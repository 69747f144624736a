// The present of every frame and the public wait for the blank.
#pragma once

namespace gamelib {

int PresentScreenNow();
int WaitVerticalBlank(int count);

}  // namespace gamelib
