// Small 24-bit BMP files written by tests as decoder input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

struct Rgb8 {
  uint8_t r, g, b;
};

// Writes a bottom-up 24-bit BMP of w x h pixels, pixel(x, y) counting rows
// from the top; false when the file cannot be written.
bool WriteBmp24(const std::string& path, int w, int h, const std::function<Rgb8(int x, int y)>& pixel);

}  // namespace testsupport
