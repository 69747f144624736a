// Who hears the debugger output. On this host the log's running copy goes to
// stderr, but only for someone who listens: a debugger attached to the process
// (a non-zero TracerPid in /proc/self/status), or a person who asked for it
// with GAMELIB_LOG_STDERR=1. A player who merely runs the program sees nothing.
#pragma once

#include <string>

namespace platform {

// switchValue: GAMELIB_LOG_STDERR's value (null when unset); processStatus:
// the text of /proc/self/status (empty where there is none).
bool DebugOutputListener(const char* switchValue, const std::string& processStatus);

// The same for this process now.
bool DebugOutputListenerNow();

}  // namespace platform
