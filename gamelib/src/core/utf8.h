// UTF-8 byte rules: one character a sequence of one to four bytes, read
// strictly. What is not UTF-8 (a stray or missing continuation byte, an
// overlong form, a surrogate, a value past U+10FFFF) reads as U+FFFD, one for
// each longest run that starts a sequence and could still have gone on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gamelib {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  uint32_t codePoint;
  size_t length;  // bytes read: 1 to 4, never past the end given
  bool valid;     // false: the bytes were not UTF-8 and codePoint is U+FFFD
};

// The character at the start of bytes (size > 0).
Utf8Char DecodeUtf8(const uint8_t* bytes, size_t size);

// The text with every invalid sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// Appends a code point (a Unicode scalar value) as UTF-8.
void AppendUtf8(uint32_t codePoint, std::string* out);

// Where a cut at size ends: the start of the character the cut would split,
// else size (the cut of a sequence that is invalid anyway stays).
size_t Utf8CutPoint(const uint8_t* bytes, size_t size, size_t cut);

}  // namespace gamelib
