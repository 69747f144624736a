// What the library writes on stderr itself: the log's running copy and, in
// English, a line for each failure. The terminal reads UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace gamelib {

// Writes text in the chosen encoding to stderr as UTF-8 (Shift-JIS text is
// converted; bytes that do not convert go out as they are), without its
// carriage returns.
void WriteToTerminal(const char* text, size_t length);

// Writes one line on stderr after the program's name, as the host's own
// notices are written: "name: line".
void SayOnTerminal(const std::string& line);

}  // namespace gamelib
