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

// Largest side of a decoded image: a graph keeps its sizes in 16 bits and
// positions inside it as signed 16-bit values.
constexpr int kMaxImageSide = 32767;
// Memory one image may take once loaded: its decoded pixels plus the graph
// store they are converted into, counted at kStoreBytesPerPixel: 4-byte pixels,
// the copy of the opaque ones that keyed draws read (every image without
// alpha keeps one) and a run-table byte. Checked before any pixel buffer is
// allocated, so that a file of a few bytes cannot ask for gigabytes; the
// companion alpha image has a budget of its own.
constexpr size_t kImageMemoryBudget = size_t{256} << 20;
constexpr size_t kStoreBytesPerPixel = 9;

// Whether an image of this size, with rows of pitch bytes, fits the side
// limit and the budget (false for sizes below 1).
bool ImageFitsBudget(long long width, long long height, long long pitch);

// Frees the pixels and zeroes the record.
void ReleaseDecodedImage(DecodedImage* image);

// Sets size, pitch and format and allocates zeroed pixels; false (image left
// empty) when the size is out of range, over the budget or memory is short.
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

// The channel under mask of a pixel value, scaled to 8 bits.
uint8_t MaskedChannel8(uint32_t value, uint32_t mask);

// Mirrors every row in place (1 to 4 bytes per pixel).
void MirrorDecodedImage(DecodedImage* image);

}  // namespace gamelib
