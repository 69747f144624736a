/*
 * Builds a complete uncompressed 24-bit BMP in memory and writes it to the file in one call. The
 * image is a 54-byte header followed by padded pixel rows, with the bottom row stored first.
 */
#include "bmp_file.h"

#include <cstdio>
#include <vector>

namespace testsupport {

bool WriteBmp24(const std::string& path, int w, int h, const std::function<Rgb8(int x, int y)>& pixel) {
  // Each row is padded up to a multiple of four bytes. A width of 5 needs 15 bytes, which rounds
  // up to 16.
  const int row = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b(54 + static_cast<size_t>(row) * h, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb8 p = pixel(x, y);
      // Row y counted from the top is stored at row h-1-y, because the positive height written in
      // the header marks the file as bottom-up.
      uint8_t* at = &b[54 + static_cast<size_t>(h - 1 - y) * row + x * 3];
      at[0] = p.b, at[1] = p.g, at[2] = p.r;
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace testsupport
