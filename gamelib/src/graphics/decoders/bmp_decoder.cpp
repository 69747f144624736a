// Windows bitmaps: RLE8, RLE4, 4 and 8 bits give palette images; 1, 16, 24
// and 32 bits and bit fields give RGB 24.
#include <algorithm>
#include <climits>
#include <cstring>

#include "core/alloc.h"
#include "graphics/decoders/decoders.h"

namespace gamelib {
namespace {

// Compression codes of the info header; Supported pairs each one with the bit depths it allows.
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Header facts gathered by ReadInfo and read by every later step. The masks hold red, green and
// blue in that order. Palette entries keep the file's blue, green, red byte order, with the fourth
// byte cleared.
struct BmpInfo {
  int width = 0;
  int height = 0;  // absolute value
  // True for a positive header height: the first row in the file is then the bottom row of the
  // picture.
  bool bottomUp = true;
  int depth = 0;
  uint32_t compression = 0;
  uint32_t masks[3] = {0, 0, 0};
  uint8_t palette[256][4] = {};
};

struct ByteSpan {
  const uint8_t* data;
  size_t size;
};

bool Supported(int depth, uint32_t compression) {
  switch (compression) {
    case kRgb: return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    case kRle8: return depth == 8;
    case kRle4: return depth == 4;
    case kBitFields: return depth == 16 || depth == 32;
  }
  return false;
}

// The info header may be longer than 40 bytes (V4, V5): the palette follows
// it, and bit-field masks lie inside it from offset 40 on.
bool ReadInfo(ImageStream& s, BmpInfo* info) {
  uint8_t h[124] = {};
  if (!ReadBytes(s, h, 40)) return false;
  const uint32_t size = LoadLe32(h);
  if (size < 40 || size > 0x10000) return false;
  // Reads whatever part of the header lies past 40 bytes, capped at the 124-byte buffer; the
  // relative seek below skips the tail of a larger header.
  const size_t extra = std::min<size_t>(size, sizeof h) - 40;
  if (!ReadBytes(s, h + 40, extra)) return false;
  if (size > sizeof h && s.Seek(static_cast<long>(size - sizeof h), 1) != 0) return false;
  const int32_t width = static_cast<int32_t>(LoadLe32(h + 4));
  const int32_t height = static_cast<int32_t>(LoadLe32(h + 8));
  info->depth = LoadLe16(h + 14);
  info->compression = LoadLe32(h + 16);
  // INT_MIN is refused because negating it for a top-down image would overflow.
  if (width <= 0 || width > kMaxImageSide || height == 0 || height == INT_MIN) return false;
  if (!Supported(info->depth, info->compression)) return false;
  info->width = width;
  info->bottomUp = height > 0;
  info->height = height > 0 ? height : -height;
  if (info->height > kMaxImageSide) return false;
  if (info->depth <= 8) {
    const uint32_t entries = 1u << info->depth;
    const uint32_t used = LoadLe32(h + 32);
    // The colours-used field sets how many entries follow. Zero, or a count of at least 2^depth,
    // means the full table: 8 bits with 0 gives 256 entries.
    const uint32_t count = (used > 0 && used < entries) ? used : entries;
    uint8_t raw[256 * 4] = {};
    ReadUpTo(s, raw, count * 4);  // a short palette leaves black entries
    for (uint32_t i = 0; i < count; ++i) {
      std::memcpy(info->palette[i], raw + i * 4, 3);
      info->palette[i][3] = 0;
    }
  } else if (info->compression == kBitFields) {
    uint8_t m[12];
    // A header of 52 bytes or more already holds the three masks at offset 40; a 40-byte header
    // has them right after it in the stream.
    if (size >= 52) {
      std::memcpy(m, h + 40, 12);
    } else if (!ReadBytes(s, m, 12)) {
      return false;
    }
    for (int i = 0; i < 3; ++i) info->masks[i] = LoadLe32(m + 4 * i);
  } else if (info->depth == 16) {
    // Plain 16- and 32-bit data gets default 5-5-5 and 8-8-8 masks; 24-bit data is copied byte for
    // byte and needs none.
    info->masks[0] = 0x7C00, info->masks[1] = 0x03E0, info->masks[2] = 0x001F;
  } else if (info->depth == 32) {
    info->masks[0] = 0xFF0000, info->masks[1] = 0xFF00, info->masks[2] = 0xFF;
  }
  return true;
}

// Maps a file row to an image row: for a bottom-up image of height 5, file row 0 lands on image
// row 4.
int OutRow(const BmpInfo& info, long long fileRow) {
  return static_cast<int>(info.bottomUp ? info.height - 1 - fileRow : fileRow);
}

// Drops indices outside the image, so RLE deltas and runs that overshoot a row write nothing.
void PutIndex(DecodedImage* img, const BmpInfo& info, long long x, long long fileRow, uint8_t value) {
  if (x < 0 || x >= info.width || fileRow < 0 || fileRow >= info.height) return;
  img->pixels[static_cast<size_t>(OutRow(info, fileRow)) * img->pitch + x] = value;
}

void DecodeRle(const ByteSpan& d, const BmpInfo& info, bool four, DecodedImage* img) {
  size_t i = 0;
  long long x = 0, row = 0;
  // Each step reads a count byte and a value byte. A zero count starts an escape: end of line, end
  // of bitmap, delta, or absolute run.
  while (i + 2 <= d.size && row < info.height) {
    const uint8_t count = d.data[i], value = d.data[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k, ++x) {
        // RLE4 runs alternate the high and low nibble of value, high first.
        PutIndex(img, info, x, row, four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
      }
    } else if (value == 0) {
      x = 0, ++row;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 2 > d.size) break;
      x += d.data[i], row += d.data[i + 1];
      i += 2;
    } else {
      // Absolute runs take value indices from the following bytes, two per byte in RLE4, padded to
      // an even byte count: 5 RLE4 indices use 3 bytes plus 1 padding byte.
      const size_t bytes = four ? (value + 1u) / 2u : value;
      for (int k = 0; k < value; ++k, ++x) {
        const size_t at = i + (four ? k / 2 : k);
        if (at >= d.size) break;
        const uint8_t b = d.data[at];
        PutIndex(img, info, x, row, four ? ((k & 1) ? b & 0x0F : b >> 4) : b);
      }
      i += bytes + (bytes & 1);
    }
  }
}

void PutRgb(uint8_t* out, const uint8_t* bgr) { std::memcpy(out, bgr, 3); }

// Converts one file row. 1 bit expands through the palette to BGR, 4 and 8 bits store indices, 24
// bits copies, and 16 and 32 bits extract channels by mask in blue, green, red byte order.
void DecodeRow(const uint8_t* src, const BmpInfo& info, uint8_t* out) {
  for (int x = 0; x < info.width; ++x) {
    switch (info.depth) {
      case 1: PutRgb(out + x * 3, info.palette[(src[x >> 3] >> (7 - (x & 7))) & 1]); break;
      case 4:
        out[x] = (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
        break;
      case 8: out[x] = src[x]; break;
      case 24: std::memcpy(out + x * 3, src + x * 3, 3); break;
      default: {
        const uint32_t v = info.depth == 16 ? LoadLe16(src + x * 2) : LoadLe32(src + x * 4);
        out[x * 3 + 0] = MaskedChannel8(v, info.masks[2]);
        out[x * 3 + 1] = MaskedChannel8(v, info.masks[1]);
        out[x * 3 + 2] = MaskedChannel8(v, info.masks[0]);
      }
    }
  }
}

bool DecodeUncompressed(const ByteSpan& d, const BmpInfo& info, DecodedImage* img) {
  // Rows are 4-byte aligned in the file. A short final row is zero-filled before decoding, and
  // rows past the end of the data stay zero as allocated.
  const size_t rowSize = static_cast<size_t>(RowBytesAligned4(info.width, info.depth));
  auto* row = static_cast<uint8_t*>(GL_ALLOC(rowSize));
  if (!row) return false;
  for (int r = 0; r < info.height; ++r) {
    const size_t start = static_cast<size_t>(r) * rowSize;
    if (start >= d.size) break;
    const size_t have = std::min(rowSize, d.size - start);
    std::memcpy(row, d.data + start, have);
    std::memset(row + have, 0, rowSize - have);
    DecodeRow(row, info, img->pixels + static_cast<size_t>(OutRow(info, r)) * img->pitch);
  }
  GL_FREE(row);
  return true;
}

// Uncompressed rows must all lie in the file (the last may lack its padding):
// a header cannot claim more pixels than the file holds.
bool HoldsEveryRow(ImageStream& s, uint32_t offset, const BmpInfo& info) {
  // RLE data is not checked here; its decoder stops at the end of the data instead.
  if (info.compression != kRgb && info.compression != kBitFields) return true;
  const long size = StreamSize(s);
  const long long row = RowBytesAligned4(info.width, info.depth);
  // Example: width 10 at 24 bits gives a 32-byte row and a 30-byte last row, so height 3 needs 94
  // bytes after offset.
  const long long last = (static_cast<long long>(info.width) * info.depth + 7) / 8;
  return size >= 0 && offset <= static_cast<unsigned long>(size) &&
         size - static_cast<long long>(offset) >= (info.height - 1) * row + last;
}

bool ReadPixelData(ImageStream& s, uint32_t offset, const BmpInfo& info, ByteSpan* d) {
  const long size = StreamSize(s);
  if (size < 0 || offset > static_cast<unsigned long>(size) || s.Seek(offset, 0) != 0) return false;
  // Takes everything from the pixel offset to the end of the stream; uncompressed data is capped
  // at height full rows.
  size_t want = static_cast<size_t>(size - offset);
  if (info.compression == kRgb || info.compression == kBitFields) {
    want = std::min(want, static_cast<size_t>(RowBytesAligned4(info.width, info.depth)) * info.height);
  }
  // At least one byte is allocated so that an empty read still yields a buffer to free.
  auto* data = static_cast<uint8_t*>(GL_ALLOC(want ? want : 1));
  if (!data) return false;
  d->data = data;
  d->size = ReadUpTo(s, data, want);
  return true;
}

}  // namespace

int DecodeBmp(ImageStream& s, DecodedImage* img) {
  std::memset(img, 0, sizeof *img);
  uint8_t fh[14];
  if (!ReadBytes(s, fh, 14) || fh[0] != 'B' || fh[1] != 'M') return -1;
  BmpInfo info;
  if (!ReadInfo(s, &info) || !HoldsEveryRow(s, LoadLe32(fh + 10), info)) return -1;
  // Palette images come from RLE data and from 4- and 8-bit uncompressed data; DecodeRow expands
  // 1-bit data to RGB instead.
  const bool indexed = info.compression == kRle8 || info.compression == kRle4 ||
                       (info.compression == kRgb && (info.depth == 4 || info.depth == 8));
  ColorFormat format = indexed ? Palette8Format() : Rgb24Format();
  if (indexed) std::memcpy(format.Palette, info.palette, sizeof format.Palette);
  if (!AllocateDecodedImage(img, format, info.width, info.height,
                            RowBytesAligned4(info.width, indexed ? 8 : 24))) {
    return -1;
  }
  ByteSpan d{};
  if (!ReadPixelData(s, LoadLe32(fh + 10), info, &d)) {
    ReleaseDecodedImage(img);
    return -1;
  }
  bool ok = true;
  if (info.compression == kRle8 || info.compression == kRle4) {
    DecodeRle(d, info, info.compression == kRle4, img);
  } else {
    ok = DecodeUncompressed(d, info, img);
  }
  // The pixel-data buffer is freed on both paths; the image is released only when row decoding
  // could not get its row buffer.
  GL_FREE(const_cast<uint8_t*>(d.data));
  if (!ok) ReleaseDecodedImage(img);
  return ok ? 0 : -1;
}

}  // namespace gamelib
