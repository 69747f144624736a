/*
 * Builds a ColorFormat from a depth and four masks. Each mask's lowest set bit is its shift, and
 * the run of set bits from there is its width. The bits of the depth that no mask covers become
 * SpareMask.
 */
#include <cstring>

#include "graphics/color.h"

namespace gamelib {
namespace {

void Channel(uint32_t mask, uint8_t* width, uint8_t* shift) {
  *width = 0;
  *shift = 0;
  if (mask == 0) return;
  int s = 0;
  while (!(mask & (1u << s))) ++s;
  int w = 0;
  while (s + w < 32 && (mask & (1u << (s + w)))) ++w;
  *shift = static_cast<uint8_t>(s);
  *width = static_cast<uint8_t>(w);
}

}  // namespace

ColorFormat BuildColorFormat(int bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                             uint32_t alphaMask) {
  ColorFormat f;
  std::memset(&f, 0, sizeof f);
  f.ColorBitDepth = static_cast<uint8_t>(bits);
  // Whole bytes: a 15-bit pixel takes two.
  f.PixelByte = static_cast<uint16_t>(bits > 0 ? bits / 8 + (bits % 8 != 0) : 0);
  Channel(redMask, &f.RedWidth, &f.RedShift);
  Channel(greenMask, &f.GreenWidth, &f.GreenShift);
  Channel(blueMask, &f.BlueWidth, &f.BlueShift);
  Channel(alphaMask, &f.AlphaWidth, &f.AlphaShift);
  f.RedMask = redMask;
  f.GreenMask = greenMask;
  f.BlueMask = blueMask;
  f.AlphaMask = alphaMask;
  const int widths = f.RedWidth + f.GreenWidth + f.BlueWidth + f.AlphaWidth;
  // For example, 16 bits with 5:5:5 masks: the widths sum to 15, so SpareMask is 0xFFFF without
  // 0x7FFF, that is 0x8000.
  if (widths != bits) {
    const uint32_t all = bits >= 32 ? 0xFFFFFFFFu : bits <= 0 ? 0u : ((1u << bits) - 1u);
    f.SpareMask = all & ~(redMask | greenMask | blueMask | alphaMask);
  }
  return f;
}

}  // namespace gamelib
