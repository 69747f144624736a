// PNG files written by tests through libpng, of any size, bit depth and colour
// type, for decoder input.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// The PNG of a w x h image; row(y, bytes) fills each row in libpng's packed
// layout (the row's size follows from width, depth and colour type). Empty
// when libpng fails.
std::vector<uint8_t> PngBytes(int w, int h, int bitDepth, int colorType,
                              const std::function<void(int y, uint8_t* row)>& row);

}  // namespace testsupport
