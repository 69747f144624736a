// Character codes of the multi-byte code pages as Unicode code points.
#pragma once

#include <cstdint>

namespace platform {

// Unicode code point of a character code (one byte, or lead x 256 + trail) in
// a character set of glyphs.h; 0 when the code is not a character there.
uint32_t CodeToUnicode(unsigned int code, int charSet);

// The Shift-JIS character code (one byte, or lead x 256 + trail) of a code
// point; 0 when Shift-JIS has no such character.
unsigned int UnicodeToShiftJis(uint32_t codePoint);

}  // namespace platform
