// The program's strings on their way to the host, which speaks UTF-8, and
// back. The program's strings are Shift-JIS (Windows' code page 932) or UTF-8,
// as it chose (SetTextEncoding).
#pragma once

#include <string>

namespace gamelib {

// Converts between code page 932 and UTF-8. False (and out untouched) when
// the text does not convert as a whole.
bool ShiftJisToUtf8(const std::string& sjis, std::string* out);
bool Utf8ToShiftJis(const std::string& utf8, std::string* out);

// A string of the program as the host shows it (a window title) in UTF-8:
// Shift-JIS converted, each byte that starts no Shift-JIS character shown as
// '?'; UTF-8 with each invalid sequence shown as U+FFFD.
std::string TextForDisplay(const std::string& text);

}  // namespace gamelib
