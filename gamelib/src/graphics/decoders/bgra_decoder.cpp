// The raw "BGRA" format: a 16-byte header, then blue, green, red and alpha of
// every pixel in 8 or 16 bits per channel.
#include <cstring>

#include "graphics/decoders/decoders.h"

namespace gamelib {

int DecodeBgra(ImageStream& s, DecodedImage* img) {
  std::memset(img, 0, sizeof *img);
  uint8_t h[16];
  if (!ReadBytes(s, h, 16) || std::memcmp(h, "BGRA", 4) != 0) return -1;
  const uint32_t word = LoadLe32(h + 4);
  if (word != 0x08080808u && word != 0x10101010u) return -1;
  const size_t channelBytes = word == 0x08080808u ? 1 : 2;
  const uint32_t width = LoadLe32(h + 8), height = LoadLe32(h + 12);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return -1;
  const size_t rowIn = width * 4 * channelBytes;
  const long size = StreamSize(s);
  if (size < 0 || static_cast<size_t>(size) - 16 < rowIn * height) return -1;  // cut short
  if (!AllocateDecodedImage(img, Argb32Format(), static_cast<int>(width), static_cast<int>(height),
                            static_cast<int>(width * 4))) {
    return -1;
  }
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* out = img->pixels + static_cast<size_t>(y) * img->pitch;
    if (channelBytes == 1) {
      if (!ReadBytes(s, out, rowIn)) break;
      continue;
    }
    // 16 bits per channel, little-endian: the high byte is kept.
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t px[8];
      if (!ReadBytes(s, px, 8)) break;
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = px[c * 2 + 1];
    }
  }
  return 0;
}

}  // namespace gamelib
