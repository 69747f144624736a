// Truevision TGA: true-colour and colour-mapped images, plain or run-length
// packed, in any of the four orientations.
#include <algorithm>
#include <cstring>

#include "core/alloc.h"
#include "graphics/decoders/decoders.h"

namespace gamelib {
namespace {

constexpr int kFooterSize = 26;

struct TgaInfo {
  int width = 0, height = 0;
  int type = 0;
  bool mapped = false;
  int inBytes = 0;   // bytes per stored pixel (index or colour)
  int outBytes = 0;  // bytes per decoded pixel
  bool rightToLeft = false, bottomUp = true;
  int mapFirst = 0, mapLength = 0;
  const uint8_t* map = nullptr;  // mapLength entries of outBytes
};

bool HasFooter(ImageStream& s, long size) {
  // The footer is looked for only when the file holds an 18-byte header plus the 26-byte footer.
  if (size < kFooterSize + 18 || s.Seek(size - kFooterSize, 0) != 0) return false;
  uint8_t f[kFooterSize];
  if (!ReadBytes(s, f, kFooterSize)) return false;
  // The footer counts only when its signature matches and its first 4 bytes read as zero. A footer
  // is excluded from the pixel data in DecodeTga.
  return std::memcmp(f + 8, "TRUEVISION-XFILE", 16) == 0 && LoadLe32(f) == 0;
}

bool ParseHeader(const uint8_t* h, TgaInfo* t) {
  t->type = h[2];
  if (t->type != 1 && t->type != 2 && t->type != 9 && t->type != 10) return false;
  if (LoadLe16(h + 8) != 0 || LoadLe16(h + 10) != 0) return false;
  t->width = LoadLe16(h + 12);
  t->height = LoadLe16(h + 14);
  if (t->width == 0 || t->height == 0 || t->width > 4095 || t->height > 4095) return false;
  t->mapped = t->type == 1 || t->type == 9;
  // For colour-mapped types, the output depth comes from the map's entry size and the stored pixel
  // is an 8- or 16-bit index. For true colour, the two are the same.
  const int depth = t->mapped ? h[7] : h[16];
  if (depth != 16 && depth != 24 && depth != 32) return false;
  t->outBytes = depth / 8;
  if (t->mapped) {
    if (h[1] != 1 || (h[16] != 8 && h[16] != 16)) return false;
    t->inBytes = h[16] / 8;
  } else {
    t->inBytes = t->outBytes;
  }
  t->mapFirst = LoadLe16(h + 3);
  t->mapLength = h[1] == 1 ? LoadLe16(h + 5) : 0;
  // When bit 4 of the descriptor is set, pixels run right to left. When bit 5 is clear, rows run
  // bottom up, which is the default here.
  t->rightToLeft = (h[17] & 0x10) != 0;
  t->bottomUp = (h[17] & 0x20) == 0;
  return true;
}

// Writes the n-th pixel in file order at its place in the top-down image.
void Put(DecodedImage* img, const TgaInfo& t, size_t n, const uint8_t* value) {
  // For example, in a 4 by 3 bottom-up image, pixel n = 5 is file row 1 and column 1, so it lands
  // at y = 3 - 1 - 1 = 1 and x = 1. If the image is also right to left, x becomes 2.
  const int fileRow = static_cast<int>(n / t.width), fileCol = static_cast<int>(n % t.width);
  const int y = t.bottomUp ? t.height - 1 - fileRow : fileRow;
  const int x = t.rightToLeft ? t.width - 1 - fileCol : fileCol;
  uint8_t* out = img->pixels + static_cast<size_t>(y) * img->pitch + static_cast<size_t>(x) * t.outBytes;
  if (!t.mapped) {
    std::memcpy(out, value, t.outBytes);
    return;
  }
  const int index = t.inBytes == 1 ? value[0] : LoadLe16(value);
  const int entry = index - t.mapFirst;
  // Indices outside the map, after mapFirst is subtracted, are skipped and that pixel is left as
  // allocated.
  if (entry >= 0 && entry < t.mapLength) std::memcpy(out, t.map + entry * t.outBytes, t.outBytes);
}

void Unpack(const uint8_t* d, size_t size, const TgaInfo& t, DecodedImage* img) {
  const size_t total = static_cast<size_t>(t.width) * t.height;
  const bool rle = t.type >= 9;
  size_t n = 0, i = 0;
  while (n < total) {
    if (!rle) {
      // Truncated data stops decoding, and the remaining pixels keep their allocated contents.
      if (i + t.inBytes > size) return;
      Put(img, t, n++, d + i);
      i += t.inBytes;
      continue;
    }
    if (i >= size) return;
    const uint8_t h = d[i++];
    // Each packet header holds a count of its low 7 bits plus one. For example, 0x83 is a run of 4
    // copies of one stored pixel, and 0x02 is 3 literal pixels.
    const size_t count = (h & 0x7Fu) + 1u;
    if (h & 0x80) {
      if (i + t.inBytes > size) return;
      // Runs and literal packets are cut off at the image's last pixel, so an overlong packet
      // cannot write past the image.
      for (size_t k = 0; k < count && n < total; ++k) Put(img, t, n++, d + i);
      i += t.inBytes;
    } else {
      for (size_t k = 0; k < count && n < total; ++k, i += t.inBytes) {
        if (i + t.inBytes > size) return;
        Put(img, t, n++, d + i);
      }
    }
  }
}

// Reads [from, to) of the stream into a fresh buffer.
uint8_t* ReadRange(ImageStream& s, long from, long to, size_t* got) {
  *got = 0;
  const size_t want = to > from ? static_cast<size_t>(to - from) : 0;
  // At least 1 byte is allocated, so a null result always means allocation failed, even for an
  // empty range. A short or failed read only shrinks *got.
  auto* data = static_cast<uint8_t*>(GL_ALLOC(want ? want : 1));
  if (!data) return nullptr;
  if (want && s.Seek(from, 0) == 0) *got = ReadUpTo(s, data, want);
  return data;
}

}  // namespace

int DecodeTga(ImageStream& s, DecodedImage* img) {
  std::memset(img, 0, sizeof *img);
  const long size = StreamSize(s);
  if (size < 18) return -1;
  const bool footer = HasFooter(s, size);
  uint8_t h[18];
  if (s.Seek(0, 0) != 0 || !ReadBytes(s, h, 18)) return -1;
  TgaInfo t;
  if (!ParseHeader(h, &t)) return -1;
  const ColorFormat format = t.outBytes == 2 ? Rgb555Format() : t.outBytes == 3 ? Rgb24Format() : Argb32Format();
  // The 18-byte header is followed by h[0] bytes of image ID and then the colour map. The map's
  // entry size is taken from the header, rounded up to whole bytes.
  const long mapStart = 18 + h[0];
  const long mapEnd = mapStart + static_cast<long>(t.mapLength) * ((h[7] + 7) / 8);
  const long dataEnd = size - (footer ? kFooterSize : 0);
  long dataStop = dataEnd;
  if (t.type < 9) {
    // Unpacked pixels must all lie in the file: the header cannot claim more.
    dataStop = mapEnd + static_cast<long>(t.width) * t.height * t.inBytes;
    if (dataStop > dataEnd) return -1;
  }
  if (!AllocateDecodedImage(img, format, t.width, t.height, RowBytesAligned4(t.width, t.outBytes * 8))) return -1;
  size_t mapGot = 0, dataGot = 0;
  uint8_t* map = t.mapped ? ReadRange(s, mapStart, std::min(mapEnd, dataEnd), &mapGot) : nullptr;
  // Pixel data is read only when no map is needed or the map was obtained.
  uint8_t* data = (!t.mapped || map) ? ReadRange(s, mapEnd, dataStop, &dataGot) : nullptr;
  if (data) {
    t.map = map;
    // The map length is cut to the entries actually read, so the bounds check in Put stays inside
    // the map buffer.
    t.mapLength = std::min<int>(t.mapLength, static_cast<int>(mapGot / t.outBytes));
    Unpack(data, dataGot, t, img);
  }
  if (map) GL_FREE(map);
  if (data) GL_FREE(data);
  // Failure here means only an allocation failure. Truncated files still succeed, with a partly
  // filled image.
  if (!data) ReleaseDecodedImage(img);
  return data ? 0 : -1;
}

}  // namespace gamelib
