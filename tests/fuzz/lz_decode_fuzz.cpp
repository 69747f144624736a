// The member decompressor on arbitrary input must never read or write out of
// bounds; and whatever the packer compresses must decompress to itself.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/lz_decode.h"
#include "glapack/lz_encode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t outputSize = 0, codeSize = 0;
  if (gamelib::LzReadHeader(data, size, &outputSize, &codeSize) && outputSize <= (1u << 20) &&
      outputSize <= uint64_t{codeSize} * gamelib::kMaxLzExpansion) {
    std::vector<uint8_t> output(outputSize);
    gamelib::LzDecompress(data, size, output.data(), output.size());
  }
  const std::vector<uint8_t> packed = glapack::LzCompress(data, size);
  std::vector<uint8_t> unpacked(size);
  if (!gamelib::LzDecompress(packed.data(), packed.size(), unpacked.data(), size) ||
      (size && std::vector<uint8_t>(data, data + size) != unpacked)) {
    std::abort();
  }
  return 0;
}
