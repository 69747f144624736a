// The per-image run table, and the plain clear.
#include <cstring>

#include "graphics/memimg.h"

namespace gamelib {
namespace {

// 0 transparent, 1 opaque, 2 translucent.
template <typename Pixel>
int ClassOf(Pixel p, const MEMIMG* img) {
  if (!img->alphaFlag) return p == static_cast<Pixel>(img->transColor) ? 0 : 1;
  const uint32_t a = img->kind == MEMIMG_32BIT ? (p >> 24) : ((p >> 16) & 0xFF);
  return a == 0 ? 0 : (a == 255 ? 1 : 2);
}

// A row's stretch as the codes of its runs come: the columns from its first
// shown pixel to the end of its last, and whether a long run lies inside.
class StretchOfRow {
 public:
  void Add(int cls, int x, int run) {
    if (cls == 0) {
      if (run >= kStretchGap && from_ >= 0) longGap_ = true;
      return;
    }
    if (from_ < 0) from_ = x;
    if (longGap_ || (cls == 1 && run >= kStretchCopy)) broken_ = true;
    to_ = x + run;
  }
  void Store(uint8_t* at, int width) const {
    const bool whole = !broken_ && width <= 0xFFFF;
    const int from = whole ? (from_ < 0 ? 0 : from_) : 0xFFFF, to = whole ? to_ : 0;
    const uint8_t bytes[4] = {static_cast<uint8_t>(from), static_cast<uint8_t>(from >> 8), static_cast<uint8_t>(to),
                              static_cast<uint8_t>(to >> 8)};
    std::memcpy(at, bytes, sizeof bytes);
  }

 private:
  int from_ = -1, to_ = 0;
  bool longGap_ = false, broken_ = false;
};

// Keyed images also gather their opaque pixels into runPixels, so that a
// keyed draw reads only what it writes; alpha images note each row's stretch.
template <typename Pixel>
void BuildRuns(MEMIMG* img) {
  uint8_t* out = img->runTable;
  Pixel* opaque = reinterpret_cast<Pixel*>(img->runPixels);
  for (int y = 0; y < img->height; ++y) {
    const Pixel* row = reinterpret_cast<const Pixel*>(MemImgRow(img, y));
    StretchOfRow stretch;
    int x = 0;
    while (x < img->width) {
      const int cls = ClassOf(row[x], img);
      int run = 1;
      while (run < 64 && x + run < img->width && ClassOf(row[x + run], img) == cls) ++run;
      *out++ = static_cast<uint8_t>((run - 1) + cls * 0x40);
      if (opaque && cls == 1) {
        std::memcpy(opaque, row + x, run * sizeof(Pixel));
        opaque += run;
      }
      stretch.Add(cls, x, run);
      x += run;
    }
    *out++ = kRunEnd;
    if (img->alphaFlag) stretch.Store(MemImgRowStretches(img) + 4 * static_cast<size_t>(y), img->width);
  }
}

// Whether the pixel of `bytes` bytes that value stands for repeats one byte.
bool SameBytes(uint32_t value, int bytes) {
  for (int i = 1; i < bytes; ++i)
    if ((value >> (8 * i) & 0xFF) != (value & 0xFF)) return false;
  return true;
}

}  // namespace

void MemImgUpdateTables(MEMIMG* img) {
  if (!img || img->initialised != kMemImgMarker) return;
  if (img->runTable) {
    if (img->paletteFlag) BuildRuns<uint8_t>(img);
    else if (img->kind == MEMIMG_32BIT || img->alphaFlag) BuildRuns<uint32_t>(img);
    else BuildRuns<uint16_t>(img);
    img->runTableValid = 1;
  }
}

int MemImgClear(MEMIMG* img, const LibRect* rect, uint32_t value) {
  if (!img || img->initialised != kMemImgMarker) return -1;
  LibRect r = rect ? *rect : LibRect{0, 0, img->width, img->height};
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > img->width) r.right = img->width;
  if (r.bottom > img->height) r.bottom = img->height;
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  const int bytes = MemImgPixelBytes(img->kind, img->paletteFlag, img->alphaFlag);
  const int n = r.right - r.left;
  if (SameBytes(value, bytes)) {
    // Every byte the same (black, for one): rows of memset, or one for an
    // image cleared whole.
    const size_t rowBytes = static_cast<size_t>(n) * bytes;
    if (rowBytes == static_cast<size_t>(img->pitch)) {
      std::memset(MemImgRow(img, r.top), static_cast<int>(value & 0xFF), rowBytes * (r.bottom - r.top));
    } else {
      for (int y = r.top; y < r.bottom; ++y)
        std::memset(MemImgRow(img, y) + r.left * bytes, static_cast<int>(value & 0xFF), rowBytes);
    }
    MemImgInvalidateTables(img);
    return 0;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* row = MemImgRow(img, y) + r.left * bytes;
    if (bytes == 1) {
      std::memset(row, static_cast<int>(value & 0xFF), n);
    } else if (bytes == 2) {
      uint16_t* p = reinterpret_cast<uint16_t*>(row);
      for (int x = 0; x < n; ++x) p[x] = static_cast<uint16_t>(value);
    } else {
      uint32_t* p = reinterpret_cast<uint32_t*>(row);
      for (int x = 0; x < n; ++x) p[x] = value;
    }
  }
  MemImgInvalidateTables(img);
  return 0;
}

}  // namespace gamelib
