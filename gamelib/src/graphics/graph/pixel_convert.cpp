/*
 * Converts pixels between colour formats. ReadPixel splits a pixel into channels with their
 * widths, ResizeChannel rescales each width, and PackPixel assembles them into a target format, or
 * picks the nearest palette entry for an 8-bit palette screen. ConvertImageRect moves a rectangle
 * of a decoded picture into a graph's store. When no companion alpha is involved and each source
 * channel fits 8 bits, it sets up per-channel lookup tables once per call, or plain shifts where
 * widths match, instead of doing the arithmetic per pixel. ConvertPixelRect converts one rectangle
 * between two buffers and remembers palette searches per colour.
 */
#include "graphics/graph/pixel_convert.h"

#include <array>

#include "graphics/color.h"

namespace gamelib {
namespace {

// An 8-bit screen's format: no channel masks, the pixel is an index into its palette.
bool IsPaletteScreen(const ColorFormat& f) {
  return f.ColorBitDepth == 8 && f.PixelByte == 1 && (f.RedMask | f.GreenMask | f.BlueMask) == 0;
}

// The palette entry nearest to an 0xRRGGBB colour.
int NearestIndex(const ColorFormat& f, uint32_t rgb) {
  return NearestPaletteIndex(f, static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                             static_cast<int>(rgb & 0xFF));
}

// Where every value of one source channel lands in the destination pixel.
struct ChannelTable {
  uint32_t mask;
  int shift;
  uint32_t bits[256];
};

void FillChannelTable(ChannelTable* t, uint32_t mask, int shift, int width, uint32_t dstMask, int dstShift,
                      int dstWidth) {
  t->mask = mask;
  t->shift = shift;
  // The index v covers every value of a channel no wider than 8 bits, which TablesFit requires.
  // Each entry is that value resized to the destination width and shifted into place.
  for (uint32_t v = 0; v < 256; ++v) t->bits[v] = (ResizeChannel(v, width, dstWidth) << dstShift) & dstMask;
}

// A source of masks no wider than 8 bits a channel goes into a mask format a
// lookup per channel: the values PackPixel(ReadPixel()) gives, without the
// arithmetic per pixel.
struct PackTables {
  uint32_t base;  // PackBase
  ChannelTable channel[4];

  uint32_t operator()(uint32_t v) const {
    uint32_t packed = base;
    // Each channel's masked and shifted value indexes its own table. Alpha mapped to nothing has a
    // destination mask of 0, so its entries add nothing.
    for (const ChannelTable& c : channel) packed |= c.bits[(v & c.mask) >> c.shift];
    return packed;
  }
};

bool TablesFit(const ColorFormat& sf, const ColorFormat& df) {
  // Palette pictures are recognised as ReadPixel does. Their pixels are indices, not channels, so
  // per-channel tables cannot convert them.
  const bool paletteSource = sf.PixelByte == 1 && sf.ColorBitDepth == 8 && sf.SpareMask == 0xFF000000u;
  // A channel fits when its shifted mask is at most 0xFF, so its values index a 256-entry table.
  // Example: 0xF800 shifted by 11 gives 0x1F and fits; 0x3FF00000 shifted by 20 gives 0x3FF and
  // does not. Requiring shift < 32 keeps the shift defined.
  auto small = [](uint32_t mask, int shift) { return shift < 32 && (mask >> shift) <= 0xFFu; };
  // PixelByte from 1 to 4 is also the range ConvertRect's row table can index.
  return !paletteSource && !IsPaletteScreen(sf) && !IsPaletteScreen(df) && sf.PixelByte >= 1 && sf.PixelByte <= 4 &&
         small(sf.RedMask, sf.RedShift) && small(sf.GreenMask, sf.GreenShift) && small(sf.BlueMask, sf.BlueShift) &&
         small(sf.AlphaMask, sf.AlphaShift);
}

// Spare bits, and a full alpha where the source has none.
uint32_t PackBase(const ColorFormat& sf, const ColorFormat& df) {
  uint32_t base = df.SpareMask;
  // Example: a destination alpha 8 bits wide at shift 24, from a source without alpha, adds
  // 0xFF000000, the same full alpha PackPixel gives.
  if (df.AlphaWidth && !sf.AlphaWidth) base |= (((1u << df.AlphaWidth) - 1u) << df.AlphaShift) & df.AlphaMask;
  return base;
}

// Where each source channel goes: red, green, blue, and alpha only where both
// formats have one (a mask of 0 adds nothing).
struct ChannelMap {
  uint32_t mask;
  int shift, width;
  uint32_t dstMask;
  int dstShift, dstWidth;
};

std::array<ChannelMap, 4> ChannelMaps(const ColorFormat& sf, const ColorFormat& df) {
  // Alpha is mapped only when both formats have it; otherwise its masks are 0 and PackBase
  // supplies the alpha.
  const bool alphaIn = sf.AlphaWidth != 0 && df.AlphaWidth != 0;
  return {{{sf.RedMask, sf.RedShift, sf.RedWidth, df.RedMask, df.RedShift, df.RedWidth},
           {sf.GreenMask, sf.GreenShift, sf.GreenWidth, df.GreenMask, df.GreenShift, df.GreenWidth},
           {sf.BlueMask, sf.BlueShift, sf.BlueWidth, df.BlueMask, df.BlueShift, df.BlueWidth},
           {alphaIn ? sf.AlphaMask : 0, sf.AlphaShift, sf.AlphaWidth, alphaIn ? df.AlphaMask : 0, df.AlphaShift,
            df.AlphaWidth}}};
}

void FillPackTables(const ColorFormat& sf, const ColorFormat& df, PackTables* t) {
  const std::array<ChannelMap, 4> maps = ChannelMaps(sf, df);
  for (int i = 0; i < 4; ++i) {
    const ChannelMap& m = maps[i];
    FillChannelTable(&t->channel[i], m.mask, m.shift, m.width, m.dstMask, m.dstShift, m.dstWidth);
  }
  t->base = PackBase(sf, df);
}

// Where every channel keeps its width (8-bit channels into 8-bit ones: the
// common case of a decoded picture going into a screen's store), the tables
// only move bits: a shift and a mask a channel give the same values.
struct PackShifts {
  uint32_t base;
  struct Channel {
    uint32_t mask;  // 0: the channel adds nothing
    int shift, dstShift;
    uint32_t dstMask;
  } channel[4];

  uint32_t operator()(uint32_t v) const {
    uint32_t packed = base;
    for (const Channel& c : channel) packed |= (((v & c.mask) >> c.shift) << c.dstShift) & c.dstMask;
    return packed;
  }
};

// Fills s and returns true where the tables would only move bits. Formats
// the tables take (TablesFit).
bool ShiftsFit(const ColorFormat& sf, const ColorFormat& df, PackShifts* s) {
  const std::array<ChannelMap, 4> maps = ChannelMaps(sf, df);
  for (int i = 0; i < 4; ++i) {
    const ChannelMap& m = maps[i];
    const bool adds = m.mask != 0 && m.dstMask != 0 && m.dstWidth > 0;
    // A change of width needs ResizeChannel's scaling, which a shift cannot give. 8-bit into 8-bit
    // channels passes; 8-bit into a 5-bit channel returns false, and the tables are used instead.
    if (adds && (m.width != m.dstWidth || m.dstShift < 0 || m.dstShift >= 32)) return false;
    // Channels that add nothing get mask 0, so operator() contributes 0 for them.
    s->channel[i] = {adds ? m.mask : 0, m.shift, adds ? m.dstShift : 0, m.dstMask};
  }
  s->base = PackBase(sf, df);
  return true;
}

// A row of In-byte pixels, each read as one little-endian value, packed and
// stored in Out bytes.
template <int In, int Out, class Pack>
void ConvertRow(const Pack& pack, const uint8_t* in, uint8_t* out, int w) {
  for (int x = 0; x < w; ++x, in += In, out += Out) {
    // Bytes are read little-endian: with In 3, the bytes 0x11, 0x22 and 0x33 give 0x332211.
    uint32_t v = in[0];
    if constexpr (In > 1) v |= static_cast<uint32_t>(in[1]) << 8;
    if constexpr (In > 2) v |= static_cast<uint32_t>(in[2]) << 16;
    if constexpr (In > 3) v |= static_cast<uint32_t>(in[3]) << 24;
    const uint32_t packed = pack(v);
    // Only the low Out bytes of the packed value are written.
    for (int i = 0; i < Out; ++i) out[i] = static_cast<uint8_t>(packed >> (8 * i));
  }
}

template <class Pack>
void ConvertRect(const Pack& pack, const DecodedImage& img, int sx, int sy, int w, int h, uint8_t* dst,
                 int dstPitch, int outBytes) {
  using Row = void (*)(const Pack&, const uint8_t*, uint8_t*, int);
  constexpr Row kRows[4][4] = {
      {ConvertRow<1, 1, Pack>, ConvertRow<2, 1, Pack>, ConvertRow<3, 1, Pack>, ConvertRow<4, 1, Pack>},
      {ConvertRow<1, 2, Pack>, ConvertRow<2, 2, Pack>, ConvertRow<3, 2, Pack>, ConvertRow<4, 2, Pack>},
      {ConvertRow<1, 3, Pack>, ConvertRow<2, 3, Pack>, ConvertRow<3, 3, Pack>, ConvertRow<4, 3, Pack>},
      {ConvertRow<1, 4, Pack>, ConvertRow<2, 4, Pack>, ConvertRow<3, 4, Pack>, ConvertRow<4, 4, Pack>}};
  const int inBytes = img.format.PixelByte;
  // The table is indexed by byte counts less one: 3-byte pixels into a 4-byte store use
  // kRows[3][2].
  const Row row = kRows[outBytes - 1][inBytes - 1];
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = img.pixels + static_cast<size_t>(sy + y) * img.pitch + static_cast<size_t>(sx) * inBytes;
    row(pack, in, dst + static_cast<size_t>(y) * dstPitch, w);
  }
}

void ConvertRectByTables(const DecodedImage& img, int sx, int sy, int w, int h, uint8_t* dst, int dstPitch,
                         const ColorFormat& df) {
  // A destination outside 1 to 4 bytes a pixel is written 1 byte a pixel.
  const int outBytes = df.PixelByte >= 1 && df.PixelByte <= 4 ? df.PixelByte : 1;
  PackShifts shifts;
  // Shifts are tried first; the 256-entry tables are filled only when some channel changes width.
  if (ShiftsFit(img.format, df, &shifts)) {
    ConvertRect(shifts, img, sx, sy, w, h, dst, dstPitch, outBytes);
    return;
  }
  PackTables tables;
  FillPackTables(img.format, df, &tables);
  ConvertRect(tables, img, sx, sy, w, h, dst, dstPitch, outBytes);
}

}  // namespace

uint32_t ResizeChannel(uint32_t value, int fromBits, int toBits) {
  if (toBits <= 0 || fromBits <= 0) return 0;
  // Equal widths return the value unchanged. Narrowing drops low bits: 200 going from 8 to 5 bits
  // gives 25.
  if (toBits == fromBits) return value;
  if (toBits < fromBits) return value >> (fromBits - toBits);
  // Widening scales so that the full value maps to the full value. Example: 5-bit 31 gives 31 *
  // 255 / 31 = 255, and 16 gives 4080 / 31 = 131. The 64-bit product keeps widths up to 32 from
  // overflowing.
  const uint64_t top = (uint64_t{1} << toBits) - 1, from = (uint64_t{1} << fromBits) - 1;
  return static_cast<uint32_t>(value * top / from);
}

PixelChannels ReadPixel(const ColorFormat& f, const uint8_t* p) {
  PixelChannels c{};
  // Palette pixels look up their entry, stored blue, green, red from byte 0, and report 8-bit
  // channels.
  if ((f.PixelByte == 1 && f.ColorBitDepth == 8 && f.SpareMask == 0xFF000000u) || IsPaletteScreen(f)) {  // palette-8
    const uint8_t* e = f.Palette[*p];
    c.r = e[2], c.g = e[1], c.b = e[0];
    c.rBits = c.gBits = c.bBits = 8;
    return c;
  }
  uint32_t v = 0;
  // Other pixels are read little-endian from up to 4 bytes and split by the masks; a channel the
  // format lacks gets width 0.
  for (int i = 0; i < f.PixelByte && i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  c.r = (v & f.RedMask) >> f.RedShift, c.rBits = f.RedWidth;
  c.g = (v & f.GreenMask) >> f.GreenShift, c.gBits = f.GreenWidth;
  c.b = (v & f.BlueMask) >> f.BlueShift, c.bBits = f.BlueWidth;
  c.a = (v & f.AlphaMask) >> f.AlphaShift, c.aBits = f.AlphaWidth;
  return c;
}

uint32_t PackPixel(const ColorFormat& f, const PixelChannels& c) {
  // An 8-bit palette screen takes the nearest entry instead of packed channels, and alpha is
  // dropped.
  if (IsPaletteScreen(f)) return static_cast<uint32_t>(NearestIndex(f, Rgb8(c)));
  // The spare bits start set. Each channel is resized and masked, so it cannot spill into a
  // neighbour.
  uint32_t v = f.SpareMask;
  v |= (ResizeChannel(c.r, c.rBits, f.RedWidth) << f.RedShift) & f.RedMask;
  v |= (ResizeChannel(c.g, c.gBits, f.GreenWidth) << f.GreenShift) & f.GreenMask;
  v |= (ResizeChannel(c.b, c.bBits, f.BlueWidth) << f.BlueShift) & f.BlueMask;
  if (f.AlphaWidth) {
    // A pixel without alpha gets the format's full alpha.
    const uint32_t a = c.aBits ? ResizeChannel(c.a, c.aBits, f.AlphaWidth) : (1u << f.AlphaWidth) - 1u;
    v |= (a << f.AlphaShift) & f.AlphaMask;
  }
  return v;
}

uint32_t Rgb8(const PixelChannels& c) {
  // Each channel is scaled to 8 bits. Example: 5-6-5 red 31, green 63 and blue 0 give 0xFFFF00.
  return ResizeChannel(c.r, c.rBits, 8) << 16 | ResizeChannel(c.g, c.gBits, 8) << 8 | ResizeChannel(c.b, c.bBits, 8);
}

void StorePixel(uint8_t* at, int bytes, uint32_t value) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void ConvertImageRect(const DecodedImage& img, const DecodedImage* alpha, int sx, int sy, int w, int h,
                      uint8_t* dst, int dstPitch, const ColorFormat& df) {
  const int inBytes = img.format.PixelByte, outBytes = df.PixelByte ? df.PixelByte : 1;
  // An 8-bit destination whose red mask is not 0xFF is written as palette indices, through the
  // per-pixel nearest-entry search.
  const bool paletteScreen = df.ColorBitDepth == 8 && df.RedMask != 0xFF;
  // With a companion alpha, or with formats the tables cannot take, each pixel is read, merged and
  // packed one by one.
  if (!alpha && !paletteScreen && TablesFit(img.format, df)) {
    ConvertRectByTables(img, sx, sy, w, h, dst, dstPitch, df);
    return;
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = img.pixels + static_cast<size_t>(sy + y) * img.pitch + static_cast<size_t>(sx) * inBytes;
    const uint8_t* ain = alpha ? alpha->pixels + static_cast<size_t>(sy + y) * alpha->pitch +
                                     static_cast<size_t>(sx) * alpha->format.PixelByte
                               : nullptr;
    uint8_t* out = dst + static_cast<size_t>(y) * dstPitch;
    for (int x = 0; x < w; ++x) {
      PixelChannels c = ReadPixel(img.format, in + x * inBytes);
      if (ain) {
        const PixelChannels a = ReadPixel(alpha->format, ain + x * alpha->format.PixelByte);
        // The companion's red channel, with its width, becomes the pixel's alpha.
        c.a = a.r, c.aBits = a.rBits;
      }
      if (paletteScreen) {
        out[x] = static_cast<uint8_t>(NearestPaletteIndex(df, ResizeChannel(c.r, c.rBits, 8),
                                                          ResizeChannel(c.g, c.gBits, 8), ResizeChannel(c.b, c.bBits, 8)));
      } else {
        StorePixel(out + x * outBytes, outBytes, PackPixel(df, c));
      }
    }
  }
}

}  // namespace gamelib

namespace gamelib {

namespace {

// Into an 8-bit screen: the nearest-entry search over 256 entries is remembered
// per colour for the length of one conversion (a picture repeats its colours).
void ConvertToPaletteScreen(const uint8_t* src, int srcPitch, const ColorFormat& sf, uint8_t* dst, int dstPitch,
                            const ColorFormat& df, const LibRect& r) {
  // kEmpty lies above any 0xRRGGBB colour, so an empty slot never matches.
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  struct Entry {
    uint32_t rgb;
    uint8_t index;
  };
  // With thread_local, each thread has its own 4096 entries. The table is emptied at every call,
  // so no index carries over from another palette.
  static thread_local Entry cache[4096];
  for (Entry& e : cache) e.rgb = kEmpty;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * srcPitch;
    uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t rgb = Rgb8(ReadPixel(sf, s + x * sf.PixelByte));
      // The slot is the colour folded on itself. Example: 0x123456 ^ 0x000123 = 0x123575, so the
      // slot is 0x575. A colliding colour simply replaces the entry.
      Entry& e = cache[(rgb ^ (rgb >> 12)) & 4095];
      if (e.rgb != rgb) {
        e.rgb = rgb;
        e.index = static_cast<uint8_t>(NearestIndex(df, rgb));
      }
      d[x] = e.index;
    }
  }
}

}  // namespace

void ConvertPixelRect(const uint8_t* src, int srcPitch, const ColorFormat& sf, uint8_t* dst, int dstPitch,
                      const ColorFormat& df, const LibRect& r) {
  if (IsPaletteScreen(df)) {
    ConvertToPaletteScreen(src, srcPitch, sf, dst, dstPitch, df, r);
    return;
  }
  // Both buffers are addressed with the same rectangle: pixel x, y of the source goes to x, y of
  // the destination.
  const int in = sf.PixelByte, out = df.PixelByte;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * srcPitch;
    uint8_t* d = dst + static_cast<size_t>(y) * dstPitch;
    // Outside a palette screen there is no fast path; each pixel goes through ReadPixel and
    // PackPixel.
    for (int x = r.left; x < r.right; ++x) StorePixel(d + x * out, out, PackPixel(df, ReadPixel(sf, s + x * in)));
  }
}

}  // namespace gamelib
