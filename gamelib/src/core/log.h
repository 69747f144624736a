// The application log (AppLog.txt) and the orderly fatal stop.
//
// Every line the library logs is a text of the text tables, written in the
// language and encoding the program chose; only data (names the system gives,
// a memory block's bytes) goes out as it is, through LogData.
#pragma once

#include <string>

#include "core/text_format.h"

namespace gamelib {

// Writes one text of the tables to the log; each returns -1.
int LogText(const Message& text);
template <typename... Args>
int LogFormat(FormatFor<Args...> format, Args... args);

// The same for a failure: the line also becomes the failure's text that
// GetLastErrorText gives (and, in English, a line on stderr), so that
// `return LogFailure(...)` both reports and returns -1. A line that only
// explains a failure logged after it is a failure too: the first failure of a
// call is the reason given with the last.
int LogFailure(const Message& text);
template <typename... Args>
int LogFailureFormat(FormatFor<Args...> format, Args... args);

// Writes bytes as they are (names the system gives, a memory block's bytes,
// a text already chosen); returns -1.
int LogData(const char* bytes);

void LogIndent();
void LogUnindent();

// Formats a text of the tables into buffer (cut to size, never in the middle
// of a character); returns the buffer.
template <typename... Args>
char* FormatText(char* buffer, size_t size, FormatFor<Args...> format, Args... args);

// Logs, runs the shutdown steps, tears the call lock down, exits with -1.
[[noreturn]] void FatalExit(const Message& text);
template <typename... Args>
[[noreturn]] void FatalExitFormat(FormatFor<Args...> format, Args... args);

// The log switch; off means nothing is written anywhere, stderr included.
void SetLogEnabled(bool enabled);
bool LogEnabled();

// Records directory as LogDirectory and, with the log on, deletes AppLog.txt
// there and creates it empty; resets indentation, open line and start time.
void PrepareLogFile(const std::string& directory);
const std::string& LogDirectory();

// The file name of the log inside LogDirectory.
inline constexpr const char* kLogFileName = "AppLog.txt";

// What the templates above run: the chosen form of the text, formatted.
namespace log_detail {
int LogChosenFormat(const char* format, ...);
int LogChosenFailure(const char* format, ...);
char* FormatChosen(char* buffer, size_t size, const char* format, ...);
[[noreturn]] void FatalExitChosen(const char* format, ...);
[[noreturn]] void FatalExitWithText(const char* text);
}  // namespace log_detail

template <typename... Args>
int LogFormat(FormatFor<Args...> format, Args... args) {
  return log_detail::LogChosenFormat(Chosen(format.Text()), args...);
}

template <typename... Args>
int LogFailureFormat(FormatFor<Args...> format, Args... args) {
  return log_detail::LogChosenFailure(Chosen(format.Text()), args...);
}

template <typename... Args>
char* FormatText(char* buffer, size_t size, FormatFor<Args...> format, Args... args) {
  return log_detail::FormatChosen(buffer, size, Chosen(format.Text()), args...);
}

template <typename... Args>
void FatalExitFormat(FormatFor<Args...> format, Args... args) {
  log_detail::FatalExitChosen(Chosen(format.Text()), args...);
}

}  // namespace gamelib
