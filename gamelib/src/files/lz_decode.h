// The LZ scheme of compressed archive members (versions 2 and 3).
#pragma once

#include <cstddef>
#include <cstdint>

namespace gamelib {

// One code of at most 6 bytes yields at most 8195 bytes, so an honest
// member never expands more than this many times its code bytes.
constexpr uint64_t kMaxLzExpansion = 2049;

// Reads the 9-byte header (output size, input size including the header,
// escape value) of a compressed member. False when the input is too short or
// the sizes do not fit it.
bool LzReadHeader(const uint8_t* input, size_t inputSize, uint32_t* outputSize, uint32_t* codeSize);

// Decompresses a whole compressed member (header and code bytes) into output,
// which must hold exactly outputSize bytes. False for any malformed input:
// a code cut short, a match reaching before the output's start or past its
// end, a distance code of 3, or output left unfilled.
bool LzDecompress(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize);

}  // namespace gamelib
