// AppLog.txt: every text is opened, appended and closed again so that the log
// survives a crash; a copy goes to stderr, the stand-in for the debugger output,
// when the host says someone hears it (a debugger, or whoever asked for it).
#include "core/log.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "core/core_state.h"
#include "core/sjis.h"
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

// Every line feed not already preceded by a carriage return gains one.
// previous is the character before src (0 at the start of a text).
size_t ConvertLineFeeds(const char* src, size_t length, char previous, char* dst) {
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = src[i];
    if (c == '\n' && previous != '\r') dst[out++] = '\r';
    dst[out++] = c;
    previous = c;
  }
  return out;
}

// The terminal reads UTF-8: the Shift-JIS text is converted and the carriage
// returns dropped. Bytes that do not convert go out as they are.
void DebugOutput(const char* bytes, size_t length) {
  static iconv_t converter = iconv_open("UTF-8", "CP932");
  char out[1024];
  while (length > 0) {
    size_t used = 0;
    size_t n = 0;
    while (used < length && n + 4 < sizeof out) {
      if (bytes[used] == '\r') {
        used++;
        continue;
      }
      size_t step = IsSjisLeadByte(static_cast<unsigned char>(bytes[used])) && used + 1 < length ? 2 : 1;
      char* in = const_cast<char*>(bytes + used);
      size_t inLeft = step;
      char* outPtr = out + n;
      size_t outLeft = sizeof out - n;
      if (converter == reinterpret_cast<iconv_t>(-1) ||
          iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        std::memcpy(out + n, bytes + used, step);
        n += step;
      } else {
        n = static_cast<size_t>(outPtr - out);
      }
      used += step;
    }
    std::fwrite(out, 1, n, stderr);
    bytes += used;
    length -= used;
  }
  std::fflush(stderr);
}

class LogSink {
 public:
  LogSink() : heard_(platform::Sys().DebugOutputHeard()) {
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
    if (heard_) DebugOutput(bytes, length);
  }

 private:
  bool heard_;
  int fd_ = -1;
};

void WriteLineStart(LogSink& sink) {
  char stamp[16];
  const uint32_t elapsed = platform::Sys().Milliseconds() - State().startTime;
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

// Formats into a buffer of kFormatBuffer bytes with room kept for the line
// feed; a longer result is cut, never in the middle of a two-byte character.
void FormatLine(char (&line)[kFormatBuffer], const char* format, va_list args) {
  const int n = std::vsnprintf(line, kFormatBuffer - 1, format, args);
  if (n < 0) {
    line[0] = '\0';
  } else if (static_cast<size_t>(n) >= kFormatBuffer - 1) {
    TrimSjisTail(line, kFormatBuffer - 2);
  }
  std::strcat(line, "\n");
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
  State().startTime = platform::Sys().Milliseconds();
}

int LogText(const char* text) {
  if (!State().enabled || !text || !*text) return -1;
  const size_t length = std::strlen(text);
  LogSink sink;
  if (!State().midLine) WriteLineStart(sink);
  WriteConverted(sink, text, length);
  State().midLine = text[length - 1] != '\n';
  return -1;
}

namespace {

void LogFormatted(const char* format, va_list args) {
  if (!State().enabled) return;
  char line[kFormatBuffer];
  FormatLine(line, format, args);
  LogText(line);
}

}  // namespace

int LogFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogFormatted(format, args);
  va_end(args);
  return -1;
}

int LogFailure(const char* text) {
  LogText(text);
  return -1;
}

void LogIndent() { State().indent++; }

void LogUnindent() {
  if (State().indent > 0) State().indent--;
}

void FatalExitFormat(const char* format, ...) {
  char line[kFormatBuffer];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) line[0] = '\0';
  if (n >= static_cast<int>(sizeof line)) TrimSjisTail(line, sizeof line - 1);
  FatalExit(line);
}

}  // namespace gamelib
