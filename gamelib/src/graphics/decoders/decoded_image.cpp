/*
 * Manages the lifetime and layout of DecodedImage. AllocateDecodedImage checks the size against
 * ImageFitsBudget before allocating zeroed pixels, and ReleaseDecodedImage frees them and clears
 * the record, so a released image reads as empty. The preset formats and RowBytesAligned4 give
 * decoders their output layout. MaskedChannel8 turns masked pixel fields into 8-bit channels, and
 * MirrorDecodedImage flips rows in place after decoding.
 */
#include "graphics/decoders/decoded_image.h"

#include <cstring>
#include <utility>

#include "core/alloc.h"
#include "graphics/color.h"

namespace gamelib {

void ReleaseDecodedImage(DecodedImage* image) {
  if (image->pixels) GL_FREE(image->pixels);
  std::memset(image, 0, sizeof *image);
}

bool ImageFitsBudget(long long width, long long height, long long pitch) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  if (pitch < width || pitch > static_cast<long long>(kImageMemoryBudget)) return false;
  // Example: 4096 by 4096 at pitch 16384 needs 64 MiB of pixels plus 144 MiB of store, 208 MiB in
  // all, which fits the 256 MiB budget.
  const unsigned long long pixels = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
  const unsigned long long bytes = static_cast<unsigned long long>(pitch) * static_cast<unsigned long long>(height);
  return bytes + pixels * kStoreBytesPerPixel <= kImageMemoryBudget;
}

bool AllocateDecodedImage(DecodedImage* image, const ColorFormat& format, int width, int height,
                          int pitch) {
  std::memset(image, 0, sizeof *image);
  // A format with no byte size counts as one byte per pixel for the pitch check.
  const long long minPitch = static_cast<long long>(width) * (format.PixelByte ? format.PixelByte : 1);
  if (pitch < minPitch || !ImageFitsBudget(width, height, pitch)) return false;
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  auto* pixels = static_cast<uint8_t*>(GL_ALLOC_ZEROED(bytes));
  if (!pixels) return false;
  image->format = format;
  image->width = width;
  image->height = height;
  image->pitch = pitch;
  image->pixels = pixels;
  return true;
}

int RowBytesAligned4(int width, int bitsPerPixel) {
  const long long bits = static_cast<long long>(width) * bitsPerPixel;
  // Example: 3 pixels at 24 bits are 72 bits, rounded up to 3 words, which gives 12 bytes.
  return static_cast<int>(((bits + 31) / 32) * 4);
}

ColorFormat Palette8Format() {
  ColorFormat f = BuildColorFormat(8, 0xFF0000, 0xFF00, 0xFF, 0);
  f.PixelByte = 1;
  f.SpareMask = 0xFF000000;
  return f;
}

ColorFormat GreyPalette8Format() {
  ColorFormat f = Palette8Format();
  for (int i = 0; i < 256; ++i) {
    f.Palette[i][0] = f.Palette[i][1] = f.Palette[i][2] = static_cast<uint8_t>(i);
  }
  return f;
}

ColorFormat Rgb24Format() { return BuildColorFormat(24, 0xFF0000, 0xFF00, 0xFF, 0); }
ColorFormat Argb32Format() { return BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); }

ColorFormat Rgb555Format() {
  ColorFormat f = BuildColorFormat(16, 0x7C00, 0x03E0, 0x001F, 0);
  f.SpareMask = 0x8000;
  return f;
}

ColorFormat GreyAlpha16Format() {
  ColorFormat f = BuildColorFormat(16, 0xFF, 0xFF, 0xFF, 0);
  f.SpareMask = 0xFF00;
  return f;
}

uint8_t MaskedChannel8(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & (1u << shift))) ++shift;
  const uint32_t top = mask >> shift;
  int width = 0;
  while (width < 32 && (top >> width)) ++width;
  const uint32_t v = (value & mask) >> shift;
  if (width >= 8) return static_cast<uint8_t>(v >> (width - 8));
  return static_cast<uint8_t>(v * 255u / ((1u << width) - 1u));
}

void MirrorDecodedImage(DecodedImage* image) {
  const int bpp = image->format.PixelByte;
  if (!image->pixels || bpp < 1 || bpp > 4) return;
  for (int y = 0; y < image->height; ++y) {
    uint8_t* row = image->pixels + static_cast<size_t>(y) * image->pitch;
    // Swaps whole pixels from both ends towards the middle; the middle pixel of an odd width stays
    // in place.
    for (int l = 0, r = image->width - 1; l < r; ++l, --r) {
      for (int b = 0; b < bpp; ++b) std::swap(row[l * bpp + b], row[r * bpp + b]);
    }
  }
}

}  // namespace gamelib
