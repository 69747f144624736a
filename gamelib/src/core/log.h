// The application log (AppLog.txt) and the orderly fatal stop.
#pragma once

#include <string>

namespace gamelib {

// Write one text to the log; each returns -1.
int LogText(const char* text);
int LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a failing path: `return LogFailure("...")` logs and returns -1.
// LogFailureFormat is LogFormat under that name, its arguments still checked.
int LogFailure(const char* text);
inline constexpr int (*LogFailureFormat)(const char* format, ...) __attribute__((format(printf, 1, 2))) =
    &LogFormat;
void LogIndent();
void LogUnindent();

// Logs, runs the shutdown steps, tears the call lock down, exits with -1.
[[noreturn]] void FatalExit(const char* text);
[[noreturn]] void FatalExitFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The log switch; off means nothing is written anywhere, stderr included.
void SetLogEnabled(bool enabled);
bool LogEnabled();

// Records directory as LogDirectory and, with the log on, deletes AppLog.txt
// there and creates it empty; resets indentation, open line and start time.
void PrepareLogFile(const std::string& directory);
const std::string& LogDirectory();

// The file name of the log inside LogDirectory.
inline constexpr const char* kLogFileName = "AppLog.txt";

}  // namespace gamelib
