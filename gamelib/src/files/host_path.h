// Windows paths in Shift-JIS onto host paths in UTF-8, and back for names the
// host hands us.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gamelib {

// A Shift-JIS lead byte: it and the byte after it form one character, and
// that second byte may be 0x5C (a backslash) without being a separator.
inline bool IsShiftJisLead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Converts between CP932 and UTF-8. False (and out untouched) when the text
// does not convert.
bool ShiftJisToUtf8(const std::string& sjis, std::string* out);
bool Utf8ToShiftJis(const std::string& utf8, std::string* out);

// "data\gfx\back.png" -> "data/gfx/back.png" in UTF-8. A drive prefix ("C:")
// is dropped: the host has one tree. Text that is not valid Shift-JIS is
// passed through byte for byte.
std::string HostPathFromWindows(const char* path);

// The process's current directory as a Windows-style Shift-JIS text (the
// host's slashes kept), and setting it from a Windows path. 0 or -1.
int SetHostCurrentDirectory(const char* path);
int GetHostCurrentDirectory(char* buffer, size_t bufferSize);

}  // namespace gamelib
