// A decoded image in its decoder's natural pixel format, and the presets the
// decoders produce.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamelib/gamelib.h"

namespace gamelib {

struct DecodedImage {
  ColorFormat format;
  int width;
  int height;
  int pitch;
  uint8_t* pixels;  // rows top-down, owned (tracked allocation)
};

// Largest side and largest pixel buffer a decoder accepts. Graph records keep
// sizes in 16 bits, and a file of a few bytes must not be able to ask for
// gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr size_t kMaxImageBytes = size_t{256} << 20;

// Frees the pixels and zeroes the record.
void ReleaseDecodedImage(DecodedImage* image);

// Sets size, pitch and format and allocates zeroed pixels; false (image left
// empty) when the size is out of range or memory is short.
bool AllocateDecodedImage(DecodedImage* image, const ColorFormat& format, int width, int height,
                          int pitch);
// Bytes per row of width pixels of bitsPerPixel, rounded up to a multiple of 4.
int RowBytesAligned4(int width, int bitsPerPixel);

ColorFormat Palette8Format();      // palette entries zero
ColorFormat GreyPalette8Format();  // entry i = (i, i, i)
ColorFormat Rgb24Format();
ColorFormat Argb32Format();
ColorFormat Rgb555Format();
// Grey level in the low byte as red, green and blue; the high byte carries nothing.
ColorFormat GreyAlpha16Format();

// Mirrors every row in place (1 to 4 bytes per pixel).
void MirrorDecodedImage(DecodedImage* image);

}  // namespace gamelib
