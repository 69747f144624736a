#include "text/text_layout.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "core/log.h"
#include "core/utf8.h"
#include "text/code_map.h"
#include "font_text.h"

namespace gamelib {
namespace {

uint32_t Channel(uint32_t value, uint32_t mask, int shift, int width) {
  if (width == 0) return 0;
  if (width == 8) return (value & mask) >> shift;
  return ((value & mask) >> shift) * 255 / ((1u << width) - 1);
}

uint32_t Pack(const ColorFormat& f, uint32_t r, uint32_t g, uint32_t b) {
  return ((r >> (8 - f.RedWidth)) << f.RedShift) | ((g >> (8 - f.GreenWidth)) << f.GreenShift) |
         ((b >> (8 - f.BlueWidth)) << f.BlueShift) | f.SpareMask;
}

// Pixels are stored least significant byte first.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
  if (std::endian::native == std::endian::little && bytes == 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  switch (bytes) {
    case 1: return p[0];
    case 2: return p[0] | (p[1] << 8);
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    default: return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

void WritePixel(uint8_t* p, int bytes, uint32_t v) {
  if (std::endian::native == std::endian::little && bytes == 4) {
    std::memcpy(p, &v, 4);
    return;
  }
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A colour's channels at 0-255, worked out once per string.
struct PlotColor {
  // What full coverage writes: the colour, opaque on a surface with alpha.
  uint32_t value;
  uint32_t channel[3];
  bool rgb32;  // the target holds 4-byte pixels of 8-bit red, green and blue at 16, 8 and 0
  // What a pixel mixed at coverage c of 16 holds besides its colour: the
  // target's spare bits and, on a surface with alpha, the coverage as alpha.
  uint32_t beside[16];
  // On 4-byte pixels: what Plot writes over a pixel of 0 (the key of a font
  // screen with alpha, under most glyph pixels), by coverage.
  uint32_t overZero[17];
};

// The mix on 4-byte RGB without the general format's shifts: red and blue
// worked out together 16 bits apart (each sum is below 4096, so neither
// reaches the other), then green.
uint32_t MixRgb32(const PlotColor& color, uint32_t d, int coverage) {
  const uint32_t c = static_cast<uint32_t>(coverage), rest = 16 - c;
  const uint32_t redBlue = color.channel[0] << 16 | color.channel[2], green = color.channel[1] << 8;
  const uint32_t redAndBlue = ((redBlue * c + (d & 0xFF00FFu) * rest) >> 4) & 0xFF00FFu;
  return redAndBlue | (((green * c + (d & 0xFF00u) * rest) >> 4) & 0xFF00u);
}

// The colour mixed over the pixel d with coverage below 16:
// (colour c + d (16 - c)) / 16 a channel, with the bits beside.
uint32_t Mix(const ColorFormat& f, const PlotColor& color, uint32_t d, int coverage) {
  if (color.rgb32) return MixRgb32(color, d, coverage) | color.beside[coverage];
  auto mix = [&](int i, uint32_t mask, int shift, int width) {
    return (color.channel[i] * coverage + Channel(d, mask, shift, width) * (16 - coverage)) / 16;
  };
  return Pack(f, mix(0, f.RedMask, f.RedShift, f.RedWidth), mix(1, f.GreenMask, f.GreenShift, f.GreenWidth),
              mix(2, f.BlueMask, f.BlueShift, f.BlueWidth)) |
         color.beside[coverage];
}

PlotColor ColorOf(const ColorFormat& f, uint32_t value) {
  const bool rgb32 = std::endian::native == std::endian::little && f.PixelByte == 4 && f.RedMask == 0xFF0000u &&
                     f.GreenMask == 0xFF00u && f.BlueMask == 0xFFu && f.RedShift == 16 && f.GreenShift == 8 &&
                     f.BlueShift == 0 && f.RedWidth == 8 && f.GreenWidth == 8 && f.BlueWidth == 8;
  // A colour of the screen's format may have no alpha bits (a 16-bit one
  // has none), and the font screen's alpha must show it whole.
  const uint32_t opaque = f.AlphaWidth ? f.AlphaMask | f.SpareMask : 0;
  PlotColor c{value | opaque,
              {Channel(value, f.RedMask, f.RedShift, f.RedWidth),
               Channel(value, f.GreenMask, f.GreenShift, f.GreenWidth),
               Channel(value, f.BlueMask, f.BlueShift, f.BlueWidth)},
              rgb32,
              {},
              {}};
  for (uint32_t coverage = 0; coverage < 16; ++coverage) {
    c.beside[coverage] = f.SpareMask;
    if (f.AlphaWidth) c.beside[coverage] |= (((1u << f.AlphaWidth) - 1) * coverage / 16) << f.AlphaShift;
  }
  for (int coverage = 0; f.PixelByte == 4 && coverage < 16; ++coverage) c.overZero[coverage] = Mix(f, c, 0, coverage);
  c.overZero[16] = c.value;
  return c;
}

// Mixes colour over the pixel p with coverage a of 16; full coverage writes.
void Plot(const TextSurface& s, uint8_t* p, const PlotColor& color, int coverage) {
  const int bytes = s.format.PixelByte;
  if (coverage >= 16 || bytes == 1) {
    WritePixel(p, bytes, color.value);
    return;
  }
  WritePixel(p, bytes, Mix(s.format, color, ReadPixel(p, bytes), coverage));
}

using Pixel32 = uint32_t __attribute__((may_alias));

// Plot on a 4-byte pixel.
uint32_t Plot32(const ColorFormat& f, const PlotColor& color, uint32_t d, int coverage) {
  if (d == 0) return color.overZero[coverage];
  return coverage >= 16 ? color.value : Mix(f, color, d, coverage);
}

// n smoothed cache bytes, step bytes apart, onto a row of 4-byte pixels, as
// Plot does it pixel by pixel: empty cache bytes are passed over and full
// body coverage is written at once, whatever edge lies under it.
void SmoothRow32(Pixel32* d, const uint8_t* v, std::ptrdiff_t step, int n, const ColorFormat& f, const PlotColor& body,
                 const PlotColor& edge) {
  for (int i = 0; i < n; ++i, v += step) {
    const uint8_t c = *v;
    if (!c) continue;
    if ((c & 0x0F) == 0x0F) {
      d[i] = body.value;
      continue;
    }
    uint32_t p = d[i];
    if (c >> 4) p = Plot32(f, edge, p, (c >> 4) + 1);
    if (c & 0x0F) p = Plot32(f, body, p, (c & 0x0F) + 1);
    d[i] = p;
  }
}

// How a font's cache holds a glyph pixel: one bit, or a byte of 1 body and
// 2 edge, or a byte of body and edge levels (a nibble each) when smoothed.
enum class CacheKind { Bits, Levels, Smooth };

using Pixel16 = uint16_t __attribute__((may_alias));

// A row of a one-bit or edged glyph from cache column gx on, n pixels: every
// pixel covered takes the body or edge colour whole, as Plot writes it.
template <CacheKind K, typename P>
void SolidRow(P* d, const uint8_t* cache, int gx, int n, const PlotColor& body, const PlotColor& edge) {
  const P bodyValue = static_cast<P>(body.value), edgeValue = static_cast<P>(edge.value);
  for (int i = 0; i < n; ++i, ++gx) {
    if constexpr (K == CacheKind::Bits) {
      if (cache[gx >> 3] & (0x80 >> (gx & 7))) d[i] = bodyValue;
    } else {
      if (cache[gx] == 1) d[i] = bodyValue;
      else if (cache[gx] == 2) d[i] = edgeValue;
    }
  }
}

// The cache value at (gx, gy) of a glyph as (body, edge) coverages of 16.
template <CacheKind K>
void Coverage(const FontRecord* f, const uint8_t* image, int gx, int gy, int* body, int* edge) {
  *body = *edge = 0;
  if constexpr (K == CacheKind::Bits) {
    if (image[static_cast<size_t>(gy) * f->cachePitch + (gx >> 3)] & (0x80 >> (gx & 7))) *body = 16;
    return;
  }
  const uint8_t v = image[static_cast<size_t>(gy) * f->cachePitch + gx];
  if constexpr (K == CacheKind::Levels) {
    if (v == 1) *body = 16;
    if (v == 2) *edge = 16;
    return;
  }
  if (v & 0x0F) *body = (v & 0x0F) + 1;
  if (v >> 4) *edge = (v >> 4) + 1;
}

// A glyph placed on the target: its slot, the slot's top-left on the target
// and the target box [x0, x1) x [y0, y1) it covers, cut to the clip.
struct GlyphBox {
  const GlyphSlot* slot;
  const uint8_t* image;
  int left, top, x0, x1, y0, y1;
};

// One-bit and edged glyphs across the screen, a cache row at a time.
template <CacheKind K>
void SolidRows(const TextLayoutRequest& r, const PlotColor& body, const PlotColor& edge, const GlyphBox& g) {
  const FontRecord* f = r.font;
  const TextSurface& s = *r.target;
  const int bytes = s.format.PixelByte;
  const int n = std::min(g.x1, g.left + f->cellWidth) - g.x0, rows = std::min(g.y1, g.top + f->slotHeight) - g.y0;
  const std::ptrdiff_t pitch = s.pitch, cachePitch = f->cachePitch;
  uint8_t* row = s.pixels + (g.y0 - s.top) * pitch + static_cast<std::ptrdiff_t>(g.x0 - s.left) * bytes;
  const uint8_t* cache = g.image + (g.y0 - g.top) * cachePitch;
  for (int i = 0; i < rows; ++i, row += pitch, cache += cachePitch) {
    if (bytes == 4) SolidRow<K>(reinterpret_cast<Pixel32*>(row), cache, g.x0 - g.left, n, body, edge);
    else SolidRow<K>(reinterpret_cast<Pixel16*>(row), cache, g.x0 - g.left, n, body, edge);
  }
}

// Smoothed glyphs on 4-byte pixels: a target row runs along a cache row, or
// for vertical text up a cache column. Locals, since the pixel stores may
// alias anything in memory.
void SmoothRows(const TextLayoutRequest& r, const PlotColor& body, const PlotColor& edge, const GlyphBox& g) {
  const FontRecord* f = r.font;
  const TextSurface& s = *r.target;
  const std::ptrdiff_t pitch = s.pitch, cachePitch = f->cachePitch;
  int from = g.x0, n = 0, rows = 0;
  std::ptrdiff_t along = 1, across = cachePitch;
  if (!r.vertical) {
    n = std::min(g.x1, g.left + f->cellWidth) - g.x0;
    rows = std::min(g.y1, g.top + f->slotHeight) - g.y0;
  } else {
    from = std::max(g.x0, g.left + g.slot->height - f->slotHeight);
    n = g.x1 - from;
    rows = std::min(g.y1, g.top + f->cellWidth) - g.y0;
    along = -cachePitch;
    across = 1;
  }
  if (n <= 0 || rows <= 0) return;
  const uint8_t* levels = r.vertical ? g.image + (g.slot->height - 1 - (from - g.left)) * cachePitch + (g.y0 - g.top)
                                     : g.image + (g.y0 - g.top) * cachePitch + (g.x0 - g.left);
  uint8_t* row = s.pixels + (g.y0 - s.top) * pitch + static_cast<std::ptrdiff_t>(from - s.left) * 4;
  for (int i = 0; i < rows; ++i, row += pitch, levels += across)
    SmoothRow32(reinterpret_cast<Pixel32*>(row), levels, along, n, s.format, body, edge);
}

// Any glyph on any target, pixel by pixel.
template <CacheKind K>
void PlotEach(const TextLayoutRequest& r, const PlotColor& body, const PlotColor& edge, const GlyphBox& g) {
  const FontRecord* f = r.font;
  const TextSurface& s = *r.target;
  for (int ty = g.y0; ty < g.y1; ++ty) {
    uint8_t* row = s.pixels + static_cast<std::ptrdiff_t>(ty - s.top) * s.pitch;
    for (int tx = g.x0; tx < g.x1; ++tx) {
      // Vertical text turns the glyph a quarter turn clockwise.
      const int gx = r.vertical ? ty - g.top : tx - g.left;
      const int gy = r.vertical ? g.slot->height - 1 - (tx - g.left) : ty - g.top;
      if (gx >= f->cellWidth || gy >= f->slotHeight) continue;
      int bodyCover = 0, edgeCover = 0;
      Coverage<K>(f, g.image, gx, gy, &bodyCover, &edgeCover);
      uint8_t* p = row + static_cast<std::ptrdiff_t>(tx - s.left) * s.format.PixelByte;
      if (edgeCover) Plot(s, p, edge, edgeCover);
      if (bodyCover) Plot(s, p, body, bodyCover);
    }
  }
}

template <CacheKind K>
void DrawGlyphOf(const TextLayoutRequest& r, const PlotColor& body, const PlotColor& edge, const GlyphSlot* slot,
                 int left, int top) {
  const int w = r.vertical ? slot->height : slot->width;
  const int h = r.vertical ? slot->width : slot->height;
  const GlyphBox g{slot,
                   SlotImage(r.font, slot),
                   left,
                   top,
                   std::max(left, r.clip.left),
                   std::min(left + w, r.clip.right),
                   std::max(top, r.clip.top),
                   std::min(top + h, r.clip.bottom)};
  const int bytes = r.target->format.PixelByte;
  constexpr bool kLittle = std::endian::native == std::endian::little;
  if (K != CacheKind::Smooth && !r.vertical && (bytes == 2 || bytes == 4) && kLittle) return SolidRows<K>(r, body, edge, g);
  if (K == CacheKind::Smooth && bytes == 4) return SmoothRows(r, body, edge, g);
  PlotEach<K>(r, body, edge, g);
}

void DrawGlyph(const TextLayoutRequest& r, const PlotColor& body, const PlotColor& edge, const GlyphSlot* slot,
               int left, int top) {
  if (r.font->fontType == 0) return DrawGlyphOf<CacheKind::Bits>(r, body, edge, slot, left, top);
  if (!(r.font->fontType & kFontTypeSmooth)) return DrawGlyphOf<CacheKind::Levels>(r, body, edge, slot, left, top);
  DrawGlyphOf<CacheKind::Smooth>(r, body, edge, slot, left, top);
}

}  // namespace

uint32_t ApplyBrightness(uint32_t color, const ColorFormat& f, int r, int g, int b) {
  if (f.ColorBitDepth == 8 || (r == 255 && g == 255 && b == 255)) return color;
  return Pack(f, Channel(color, f.RedMask, f.RedShift, f.RedWidth) * r / 255,
              Channel(color, f.GreenMask, f.GreenShift, f.GreenWidth) * g / 255,
              Channel(color, f.BlueMask, f.BlueShift, f.BlueWidth) * b / 255);
}

PreparedText PrepareText(FontRecord* font, const char* text) {
  constexpr size_t kMaxBytes = 4096;
  static CharCell cells[kMaxBytes];
  if (!text || !text[0]) return PreparedText{};
  const size_t length = std::strlen(text);
  size_t used = length < kMaxBytes ? length : kMaxBytes;
  // UTF-8 is cut between characters: the text goes on past the cut.
  if (font->unicode) used = Utf8CutPoint(reinterpret_cast<const uint8_t*>(text), length, used);
  return PreparedText{cells, PrepareTextGlyphs(font, text, static_cast<int>(used), cells)};
}

int LayoutText(const TextLayoutRequest& r, const PreparedText& text, TextExtent* extent) {
  FontRecord* f = r.font;
  *extent = TextExtent{};
  if (text.count == 0) return 0;
  const CharCell* cells = text.cells;
  const int n = text.count;
  int pen = 0;
  PlotColor body{}, edge{};
  if (r.target) {
    body = ColorOf(r.target->format, r.color);
    edge = ColorOf(r.target->format, r.edgeColor);
  }
  for (int i = 0; i < n; ++i) {
    const GlyphSlot* slot = CachedSlot(f, cells[i].key);
    if (!slot) slot = RasterizeGlyphs(1, &cells[i], f);
    if (!slot) return LogFailure(font_text::kTextCacheFailed);
    if (r.target && slot->width > 0 && slot->height > 0) {
      if (r.vertical) {
        DrawGlyph(r, body, edge, slot, r.x + f->cellHeight - slot->yOffset - slot->height, r.y + pen + slot->xOffset);
      } else {
        DrawGlyph(r, body, edge, slot, r.x + pen + slot->xOffset, r.y + slot->yOffset);
      }
    }
    pen += slot->advance + f->spacing;
  }
  extent->width = r.vertical ? f->cellHeight : pen;
  extent->height = r.vertical ? pen : f->cellHeight;
  return pen;
}

int LayoutText(const TextLayoutRequest& r, TextExtent* extent) {
  return LayoutText(r, PrepareText(r.font, r.text), extent);
}

}  // namespace gamelib
