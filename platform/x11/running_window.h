// Finding and raising another process's window: what a refused second copy
// does for the player who started it.
#pragma once

namespace platform {

// Brings the top-level window of process pid to the front and gives it the
// focus. Works on X11 (SDL marks its windows with their process id); false
// without an X display or when no window of that process is shown.
bool RaiseWindowOfProcess(long pid);

}  // namespace platform
