// Font files for face names, as fontconfig matches them (the desktop's font
// finder for FtGlyphs).
#pragma once

#include <string>

namespace platform {

// The font file fontconfig chooses for a face name (Shift-JIS) and weight;
// empty when there is none. Windows face names are mapped to their usual
// stand-ins.
std::string FindFontFile(const std::string& faceShiftJis, int weight, bool italic, int* index);

}  // namespace platform
