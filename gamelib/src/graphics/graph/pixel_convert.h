// Moving pixels between formats: a channel narrowed from s to d bits keeps its
// top d bits (so the transparent colour lands exactly on the colour key);
// widened it becomes floor(v x (2^d - 1) / (2^s - 1)).
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "graphics/decoders/decoded_image.h"

namespace gamelib {

uint32_t ResizeChannel(uint32_t value, int fromBits, int toBits);

// Channels of one pixel with their widths (palette formats give 8-bit entries).
struct PixelChannels {
  uint32_t r, g, b, a;
  int rBits, gBits, bBits, aBits;  // aBits 0: no alpha
};

PixelChannels ReadPixel(const ColorFormat& format, const uint8_t* pixel);
// The colour as 0xRRGGBB with 8 bits a channel.
uint32_t Rgb8(const PixelChannels& c);
// Packs into a format of 16, 24 or 32 bits (or an 8-bit mask format), setting
// its spare bits; a missing alpha becomes full.
uint32_t PackPixel(const ColorFormat& format, const PixelChannels& c);
void StorePixel(uint8_t* at, int bytes, uint32_t value);

// Converts w x h pixels of image from (sx, sy), with the companion's red
// channel as alpha when given, into dst (format, pitch) at its (0, 0).
void ConvertImageRect(const DecodedImage& image, const DecodedImage* alpha, int sx, int sy, int w, int h,
                      uint8_t* dst, int dstPitch, const ColorFormat& dstFormat);

}  // namespace gamelib

namespace gamelib {

// Converts the rectangle r of one pixel buffer into another of the same size
// (both given at their (0, 0)), format to format.
void ConvertPixelRect(const uint8_t* src, int srcPitch, const ColorFormat& srcFormat, uint8_t* dst, int dstPitch,
                      const ColorFormat& dstFormat, const LibRect& r);

}  // namespace gamelib
