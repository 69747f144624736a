// The packer's side of the archive LZ scheme.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glapack {

// A whole compressed member: the 9-byte header (output size, total size,
// escape value) followed by the code bytes.
std::vector<uint8_t> LzCompress(const uint8_t* data, size_t size);

}  // namespace glapack
