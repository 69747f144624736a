// Shift-JIS texts of the library on their way to the host, which speaks UTF-8.
#pragma once

#include <string>

namespace platform {

// Bytes that are not valid Shift-JIS become '?'.
std::string SjisToUtf8(const std::string& text);

}  // namespace platform
