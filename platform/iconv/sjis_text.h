// Shift-JIS texts of the library on their way to the host, which speaks UTF-8.
#pragma once

#include <string>

namespace platform {

// The name the host's iconv knows Windows' Shift-JIS by: "CP932", or where
// it lacks that (the browser's C library) "SHIFT_JIS", the plain JIS X 0208
// arrangement, which differs from Windows' in a few symbols and lacks its
// extension rows.
const char* ShiftJisCodePage();

// A Shift-JIS text (lead and trail bytes kept together) as UTF-8; bytes that
// are not valid Shift-JIS become '?'.
std::string ShiftJisToUtf8(const std::string& text);

}  // namespace platform
