// The application log (AppLog.txt) and the orderly fatal stop.
#pragma once

namespace gamelib {

// Each returns -1 so that a failing path can return its result.
int LogText(const char* text);
int LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogIndent();
void LogUnindent();

// Logs, runs the shutdown steps, tears the call lock down, exits with -1.
[[noreturn]] void FatalExit(const char* text);
[[noreturn]] void FatalExitFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace gamelib
