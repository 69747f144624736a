// Font files for face names and for characters, as fontconfig matches them
// (the desktop's font finders for FtGlyphs).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The font file fontconfig chooses for a face name (UTF-8) and weight; empty
// when there is none. Windows face names are mapped to their usual
// stand-ins.
std::string FindFontFile(const std::string& faceUtf8, int weight, bool italic, int* index);

// The font file of an upright face of regular weight that has the character,
// kFallbackFamilies first; empty when no installed face has it.
std::string FindFallbackFile(uint32_t codePoint, int* index);

}  // namespace platform
