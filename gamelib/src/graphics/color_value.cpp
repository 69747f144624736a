/*
 * Converts between 0..255 channels and pixel values, and between formats, using the shifts and
 * widths of ColorFormat. Place narrows an 8-bit channel into its field, and MoveChannel carries a
 * field between formats by dropping or appending low bits. Widen scales a field back to 0..255,
 * while 8-bit formats go through the palette instead.
 */
#include "graphics/color.h"

namespace gamelib {
namespace {

uint32_t Place(int value, int width, int shift) {
  if (width == 0) return 0;
  const uint32_t v = static_cast<uint32_t>(value) & 0xFFu;
  // For example, 200 into a 5-bit field at shift 11: 200 >> 3 = 25, then 25 << 11.
  const uint32_t top = width >= 8 ? v << (width - 8) : v >> (8 - width);
  return top << shift;
}

// A channel field of `width` bits re-expressed in `toWidth` bits.
uint32_t Rewidth(uint32_t field, int width, int toWidth) {
  if (toWidth == width) return field;
  // Narrowing drops low bits (63 in 6 bits becomes 31 in 5); widening appends zeros, so 31 in 5
  // bits becomes 62, not 63.
  if (toWidth < width) return field >> (width - toWidth);
  return field << (toWidth - width);
}

uint32_t MoveChannel(uint32_t value, uint32_t mask, int shift, int width, int toShift, int toWidth) {
  if (toWidth == 0 || width == 0) return 0;
  return Rewidth((value & mask) >> shift, width, toWidth) << toShift;
}

int Widen(uint32_t value, uint32_t mask, int shift, int width) {
  if (width == 0) return 0;
  const uint32_t max = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
  // Full scale maps to 255: 31 in 5 bits gives 255, and 16 gives 131 (rounded down). The 64-bit
  // product keeps a 32-bit field from overflowing.
  return static_cast<int>(static_cast<uint64_t>((value & mask) >> shift) * 255u / max);
}

}  // namespace

uint32_t ColorForFormat(const ColorFormat& f, int r, int g, int b, int a) {
  uint32_t v = f.SpareMask | Place(r, f.RedWidth, f.RedShift) | Place(g, f.GreenWidth, f.GreenShift) |
               Place(b, f.BlueWidth, f.BlueShift);
  if (f.AlphaWidth != 0) v |= Place(a, f.AlphaWidth, f.AlphaShift);
  return v;
}

int NearestPaletteIndex(const ColorFormat& f, int r, int g, int b) {
  int best = 0;
  // The start lies above any real distance (at most 3 × 255²), so entry 0 is always taken first;
  // the strict < keeps the first of ties.
  int bestDistance = 0xFFFFFF;
  for (int i = 0; i < 256; ++i) {
    // Palette entries hold blue, green and red at 0, 1 and 2.
    const int dr = f.Palette[i][2] - r, dg = f.Palette[i][1] - g, db = f.Palette[i][0] - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

int SplitColor(const ColorFormat& f, uint32_t value, int* r, int* g, int* b) {
  int cr, cg, cb;
  if (f.ColorBitDepth == 8) {
    if (value > 255) return -1;
    cr = f.Palette[value][2];
    cg = f.Palette[value][1];
    cb = f.Palette[value][0];
  } else {
    cr = Widen(value, f.RedMask, f.RedShift, f.RedWidth);
    cg = Widen(value, f.GreenMask, f.GreenShift, f.GreenWidth);
    cb = Widen(value, f.BlueMask, f.BlueShift, f.BlueWidth);
  }
  if (r) *r = cr;
  if (g) *g = cg;
  if (b) *b = cb;
  return 0;
}

uint32_t ConvertColor(uint32_t value, const ColorFormat& from, const ColorFormat& to) {
  uint32_t v = to.SpareMask;
  v |= MoveChannel(value, from.RedMask, from.RedShift, from.RedWidth, to.RedShift, to.RedWidth);
  v |= MoveChannel(value, from.GreenMask, from.GreenShift, from.GreenWidth, to.GreenShift, to.GreenWidth);
  v |= MoveChannel(value, from.BlueMask, from.BlueShift, from.BlueWidth, to.BlueShift, to.BlueWidth);
  if (to.AlphaWidth != 0) {
    if (from.AlphaWidth == 0) v |= to.AlphaMask;
    else v |= MoveChannel(value, from.AlphaMask, from.AlphaShift, from.AlphaWidth, to.AlphaShift, to.AlphaWidth);
  }
  return v;
}

int FormatKind(const ColorFormat& f) {
  // Only the colour masks are compared; alpha plays no part.
  if (f.RedMask == 0xF800 && f.GreenMask == 0x07E0 && f.BlueMask == 0x001F) return 0;
  if (f.RedMask == 0x7C00 && f.GreenMask == 0x03E0 && f.BlueMask == 0x001F) return 1;
  if (f.RedMask == 0xFF0000 && f.GreenMask == 0xFF00 && f.BlueMask == 0xFF) return 2;
  return 3;
}

}  // namespace gamelib
