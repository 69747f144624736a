// Windows paths of the program (Shift-JIS, or UTF-8 when the program chose
// it) onto host paths in UTF-8, and back for names the host hands us.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/host_text.h"

namespace gamelib {

// A Shift-JIS lead byte: it and the byte after it form one character, and
// that second byte may be 0x5C (a backslash) without being a separator.
inline bool IsShiftJisLead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Whether byte and the byte after it stay together when a path of the
// program is split: a Shift-JIS lead byte, unless the program's strings are
// UTF-8, whose bytes past ASCII are never a separator or a letter.
bool KeepsNextByte(uint8_t byte);

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// "data\gfx\back.png" -> "data/gfx/back.png" in UTF-8. A drive prefix ("C:")
// is dropped: the host has one tree. A Shift-JIS text that does not convert
// is passed through byte for byte.
std::string HostPathFromWindows(const char* path);

// The name of a member as the archive stores it (Shift-JIS) for a member path
// of the program; false when it has no Shift-JIS form.
bool ArchiveMemberName(const std::string& path, std::string* name);

// The process's current directory as a Windows-style text of the program (the
// host's slashes kept), and setting it from a Windows path. 0 or -1.
int SetHostCurrentDirectory(const char* path);
int GetHostCurrentDirectory(char* buffer, size_t bufferSize);

}  // namespace gamelib
