// Runs one decoder over fuzz input and reads every pixel it claims to have, so
// that a size that disagrees with the buffer shows up under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/decoders/decoders.h"

inline int FuzzOneDecoder(gamelib::ImageDecoder decoder, const uint8_t* data, size_t size) {
  gamelib::OwnedStream stream(data, size);
  gamelib::DecodedImage image;
  if (decoder(stream, &image) != 0) {
    if (image.pixels != nullptr) __builtin_trap();  // a rejection must leave nothing behind
    return 0;
  }
  const size_t rowBytes = static_cast<size_t>(image.width) * image.format.PixelByte;
  if (image.width <= 0 || image.height <= 0 || rowBytes > static_cast<size_t>(image.pitch)) __builtin_trap();
  volatile uint8_t sum = 0;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixels + static_cast<size_t>(y) * image.pitch;
    for (size_t i = 0; i < rowBytes; ++i) sum = sum + row[i];
  }
  gamelib::MirrorDecodedImage(&image);
  gamelib::ReleaseDecodedImage(&image);
  return 0;
}
