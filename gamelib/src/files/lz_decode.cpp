/*
 * Unpacks the LZ member format. The header is checked against the input, then each code byte is a
 * literal unless it equals the escape value. The escape value starts either an escaped literal
 * escape or a back-reference copied from output already written.
 */
#include "files/lz_decode.h"

#include "files/archive_format.h"

namespace gamelib {

bool LzReadHeader(const uint8_t* input, size_t inputSize, uint32_t* outputSize, uint32_t* codeSize) {
  if (inputSize < gla::kCompressedHeaderSize) return false;
  const uint32_t total = LoadLe32(input + 4);
  if (total < gla::kCompressedHeaderSize || total > inputSize) return false;
  *outputSize = LoadLe32(input);
  *codeSize = total - gla::kCompressedHeaderSize;
  return true;
}

bool LzDecompress(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize) {
  uint32_t declared = 0, codeSize = 0;
  if (!LzReadHeader(input, inputSize, &declared, &codeSize) || declared != outputSize) return false;
  const uint8_t escape = input[8];
  const uint8_t* in = input + gla::kCompressedHeaderSize;
  const uint8_t* const end = in + codeSize;
  size_t out = 0;
  while (in < end) {
    const uint8_t b = *in++;
    if (b != escape) {
      if (out == outputSize) return false;
      output[out++] = b;
      continue;
    }
    if (in == end) return false;
    const uint8_t c = *in++;
    if (c == escape) {
      if (out == outputSize) return false;
      output[out++] = escape;
      continue;
    }
    // Values above the escape move down by one, so the code space has no gap. For example e = 0x2D
    // gives length (45>>3)+4 = 9, bit 2 set adds the next byte times 32, and e&3 = 1 reads a
    // two-byte distance.
    const uint32_t e = c > escape ? c - 1u : c;
    size_t length = (e >> 3) + 4;
    if (e & 4) {
      if (in == end) return false;
      length += static_cast<size_t>(*in++) << 5;
    }
    const uint32_t distanceBytes = (e & 3) + 1;
    if (distanceBytes == 4 || static_cast<size_t>(end - in) < distanceBytes) return false;
    size_t distance = 0;
    for (uint32_t i = 0; i < distanceBytes; i++) distance |= static_cast<size_t>(*in++) << (8 * i);
    // The stored distance is one less than the real one, so 0 copies the byte just written.
    distance += 1;
    if (distance > out || length > outputSize - out) return false;
    // Byte by byte: a match may overlap the bytes it writes.
    const uint8_t* from = output + out - distance;
    for (size_t i = 0; i < length; i++) output[out + i] = from[i];
    out += length;
  }
  return out == outputSize;
}

}  // namespace gamelib
