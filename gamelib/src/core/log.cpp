// AppLog.txt: every text is opened, appended and closed again so that the log
// survives a crash; a copy goes to stderr, the stand-in for the debugger output,
// when the host says someone hears it (a debugger, or whoever asked for it).
// A Shift-JIS log ends its lines in CR LF, a UTF-8 one in LF.
#include "core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "core/core_state.h"
#include "core/failure.h"
#include "core/terminal.h"
#include "core/text_choice.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

LogState& State() { return Core().log; }

// Texts up to this length are converted on the stack; longer ones in a
// tracked buffer of twice their length.
constexpr size_t kShortText = 255;
constexpr size_t kLocalBuffer = 2 * kShortText + 2;
constexpr size_t kFormatBuffer = 1024;

std::string LogPath() { return State().directory + "/" + kLogFileName; }

// In Shift-JIS every line feed not already preceded by a carriage return
// gains one; in UTF-8 a carriage return before a line feed is dropped.
// previous is the character before src (0 at the start of a text).
size_t ConvertLineFeeds(const char* src, size_t length, char previous, char* dst) {
  const bool lineFeedsOnly = Utf8Chosen();
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = src[i];
    if (lineFeedsOnly && c == '\r' && i + 1 < length && src[i + 1] == '\n') continue;
    if (!lineFeedsOnly && c == '\n' && previous != '\r') dst[out++] = '\r';
    dst[out++] = c;
    previous = c;
  }
  return out;
}

class LogSink {
 public:
  LogSink() : heard_(platform::SystemService().DebugOutputHeard()) {
    if (!State().directory.empty()) {
      fd_ = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
  }
  ~LogSink() {
    if (fd_ >= 0) close(fd_);
  }
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  void ToFile(const char* bytes, size_t length) {
    while (fd_ >= 0 && length > 0) {
      const ssize_t n = write(fd_, bytes, length);
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<size_t>(n);
    }
  }
  void ToBoth(const char* bytes, size_t length) {
    ToFile(bytes, length);
    if (heard_) WriteToTerminal(bytes, length);
  }

 private:
  bool heard_;
  int fd_ = -1;
};

void WriteLineStart(LogSink& sink) {
  char stamp[16];
  const uint32_t elapsed = platform::SystemService().Milliseconds() - State().startTime;
  const int n = std::snprintf(stamp, sizeof stamp, "%d:", static_cast<int>(elapsed));
  sink.ToFile(stamp, static_cast<size_t>(n));
  for (int i = 0; i < State().indent; ++i) sink.ToBoth("\t", 1);
}

// Converts and writes the text; long texts go through a tracked buffer, or in
// slices through the local one when memory is short.
void WriteConverted(LogSink& sink, const char* text, size_t length) {
  char local[kLocalBuffer];
  if (length <= kShortText) {
    sink.ToBoth(local, ConvertLineFeeds(text, length, 0, local));
    return;
  }
  if (char* buffer = static_cast<char*>(GL_ALLOC(length * 2 + 1))) {
    sink.ToBoth(buffer, ConvertLineFeeds(text, length, 0, buffer));
    GL_FREE(buffer);
    return;
  }
  char previous = 0;
  for (size_t at = 0; at < length; at += kShortText) {
    const size_t slice = length - at < kShortText ? length - at : kShortText;
    sink.ToBoth(local, ConvertLineFeeds(text + at, slice, previous, local));
    previous = text[at + slice - 1];
  }
}

// Formats into size bytes; a longer result is cut, never in the middle of a
// character.
void FormatInto(char* buffer, size_t size, const char* format, va_list args) {
  const int n = std::vsnprintf(buffer, size, format, args);
  if (n < 0) {
    buffer[0] = '\0';
  } else if (static_cast<size_t>(n) >= size) {
    TrimToCharacter(buffer, size - 1);
  }
}

// A line of LogFormat: formatted with room kept for the line feed it gains.
void FormatLine(char (&line)[kFormatBuffer], const char* format, va_list args) {
  FormatInto(line, kFormatBuffer - 1, format, args);
  std::strcat(line, "\n");
}

int WriteText(const char* text) {
  if (!State().enabled || !text || !*text) return -1;
  const size_t length = std::strlen(text);
  LogSink sink;
  if (!State().midLine) WriteLineStart(sink);
  WriteConverted(sink, text, length);
  State().midLine = text[length - 1] != '\n';
  return -1;
}

}  // namespace

void SetLogEnabled(bool enabled) { State().enabled = enabled; }

int DoSetAppLogEnabled(int enabled) {
  SetLogEnabled(enabled != 0);
  return 0;
}
bool LogEnabled() { return State().enabled; }
const std::string& LogDirectory() { return State().directory; }

void PrepareLogFile(const std::string& directory) {
  State().directory = directory;
  if (!State().enabled) return;
  const std::string path = LogPath();
  unlink(path.c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  State().indent = 0;
  State().midLine = false;
  State().startTime = platform::SystemService().Milliseconds();
}

int LogText(const Message& text) { return WriteText(Chosen(text)); }
int LogData(const char* bytes) { return WriteText(bytes); }

int LogFailure(const Message& text) {
  NoteFailure(text);
  return LogText(text);
}

void LogIndent() { State().indent++; }

void LogUnindent() {
  if (State().indent > 0) State().indent--;
}

namespace log_detail {

int LogChosenFormat(const char* format, ...) {
  if (!State().enabled) return -1;
  char line[kFormatBuffer];
  va_list args;
  va_start(args, format);
  FormatLine(line, format, args);
  va_end(args);
  return WriteText(line);
}

// Formatted whether the log is on or not: the failure's text needs it.
int LogChosenFailure(const char* format, ...) {
  char line[kFormatBuffer];
  va_list args;
  va_start(args, format);
  FormatLine(line, format, args);
  va_end(args);
  NoteFailureText(line);
  return WriteText(line);
}

char* FormatChosen(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(buffer, size, format, args);
  va_end(args);
  return buffer;
}

void FatalExitChosen(const char* format, ...) {
  char line[kFormatBuffer];
  va_list args;
  va_start(args, format);
  FormatInto(line, sizeof line, format, args);
  va_end(args);
  FatalExitWithText(line);
}

}  // namespace log_detail
}  // namespace gamelib
