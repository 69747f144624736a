// Shift-JIS byte rules: a lead byte and the byte after it stay together.
#pragma once

#include <cstddef>

namespace gamelib {

inline bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Cuts text to at most limit bytes without leaving half a character behind;
// the buffer must hold limit + 1 bytes.
inline void TrimSjisTail(char* text, size_t limit) {
  size_t keep = 0;
  for (size_t i = 0; i < limit && text[i];) {
    const size_t step = IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + step > limit || (step == 2 && !text[i + 1])) break;
    i += step;
    keep = i;
  }
  text[keep] = '\0';
}

}  // namespace gamelib
