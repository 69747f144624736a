// The MEMIMG record: creation, views, freeing, format presets.
#include <cstring>
#include <mutex>

#include "core/alloc.h"
#include "graphics/color.h"
#include "graphics/memimg.h"

namespace gamelib {
namespace {

// Gives log2 of a power-of-two pitch and -1 otherwise: 256 gives 8, while 320 fails because 320 &
// 319 is 256.
int PitchShiftOf(int pitch) {
  if (pitch <= 0 || (pitch & (pitch - 1)) != 0) return -1;
  int s = 0;
  while ((1 << s) != pitch) ++s;
  return s;
}

bool ValidKind(int kind) { return kind >= MEMIMG_16BIT && kind <= MEMIMG_DEPTH16; }

// Zeroes the whole record first, so ownership flags, table pointers and the marker start cleared;
// the palette flag is cleared before alpha is tested, so mask and depth kinds keep neither flag
// and palette images keep no alpha.
void FillRecord(MEMIMG* img, int width, int height, int pitch, int kind, uint32_t transColor,
                int paletteFlag, int alphaFlag) {
  std::memset(img, 0, sizeof *img);
  if (kind >= MEMIMG_MASK8) paletteFlag = 0;
  if (kind >= MEMIMG_MASK8 || paletteFlag) alphaFlag = 0;
  img->width = width;
  img->height = height;
  img->pitch = pitch;
  img->pitchShift = PitchShiftOf(pitch);
  img->kind = kind;
  img->paletteFlag = paletteFlag ? 1 : 0;
  img->paletteCount = paletteFlag ? 256 : 0;
  img->alphaFlag = alphaFlag ? 1 : 0;
  img->transColor = transColor;
  img->format = MemImgFormat(kind, img->alphaFlag, img->paletteFlag);
}

// Owned pixels start on a cache line, so that rows whose pitch is a
// multiple of 64 bytes never straddle lines at their ends; the block's own
// address is kept just before the pixels.
constexpr uintptr_t kPixelAlign = 64;

// Over-allocates by 64 plus one pointer: with the block at 0x1008 and 8-byte pointers, pixels land
// at 0x1040 and the block address sits at 0x1038, so the 8 to 71 byte gap always fits the slot.
uint8_t* AllocatePixels(size_t bytes) {
  auto* block = static_cast<uint8_t*>(GL_ALLOC_ZEROED(bytes + kPixelAlign + sizeof(void*)));
  if (!block) return nullptr;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + sizeof(void*) + kPixelAlign - 1) & ~(kPixelAlign - 1);
  uint8_t* pixels = block + (start - reinterpret_cast<uintptr_t>(block));
  std::memcpy(pixels - sizeof(void*), &block, sizeof block);
  return pixels;
}

// Takes only pointers from AllocatePixels, reading the block address back from the slot just below
// them.
void FreePixels(uint8_t* pixels) {
  void* block = nullptr;
  std::memcpy(&block, pixels - sizeof block, sizeof block);
  GL_FREE(block);
}

// Buffers of the tables; false when memory is missing.
bool AllocateTables(MEMIMG* img) {
  // Set before allocating, so the ReleaseBuffers call after a partial failure frees whichever
  // buffer succeeded.
  img->ownsTables = 1;
  if (img->kind != MEMIMG_MASK8) {
    // A zeroed table of (width + 5) bytes per row; MASK8 images get none.
    img->runTable = static_cast<uint8_t*>(GL_ALLOC_ZEROED(static_cast<size_t>(img->width + 5) * img->height));
    if (!img->runTable) return false;
  }
  if (img->kind <= MEMIMG_32BIT && !img->alphaFlag && !img->paletteFlag) {
    // Only kinds up to MEMIMG_32BIT with neither alpha nor palette get this copy, pitch times
    // height bytes and not zeroed.
    img->runPixels = static_cast<uint8_t*>(GL_ALLOC(static_cast<size_t>(img->pitch) * img->height));
    if (!img->runPixels) return false;
  }
  return true;
}

void ReleaseTables(MEMIMG* img) {
  if (img->ownsTables) {
    if (img->runTable) GL_FREE(img->runTable);
    if (img->runPixels) GL_FREE(img->runPixels);
  }
  // Cleared even when borrowed, so a view just forgets its source's tables.
  img->runTable = img->runPixels = nullptr;
  img->runTableValid = 0;
}

void ReleaseBuffers(MEMIMG* img) {
  // Pixels handed in through MemImgCreateOver are never freed here.
  if (img->ownsPixels && img->pixels) FreePixels(img->pixels);
  ReleaseTables(img);
  img->pixels = nullptr;
}

int Create(MEMIMG* img, void* pixels, int pitch, int width, int height, int kind, uint32_t transColor,
           int paletteFlag, int alphaFlag, int withTables) {
  // A record holding the marker is refused, so a live image must be freed before reuse.
  if (!img || img->initialised == kMemImgMarker) return -1;
  if (width <= 0 || height <= 0 || !ValidKind(kind)) return -1;
  // Alpha is normalised as FillRecord will store it, so the minimum matches the stored layout.
  const int minPitch = MemImgPixelBytes(kind, paletteFlag, alphaFlag && kind < MEMIMG_MASK8 && !paletteFlag) * width;
  // Pitch 0 asks for the default: width 100 at 16 bits gives 200 bytes, rounded to 208.
  if (pitch == 0) pitch = MemImgPitch(width, kind, paletteFlag, alphaFlag && kind < MEMIMG_MASK8 && !paletteFlag);
  if (pitch < minPitch) return -1;
  FillRecord(img, width, height, pitch, kind, transColor, paletteFlag, alphaFlag);
  if (pixels) {
    img->pixels = static_cast<uint8_t*>(pixels);
  } else {
    img->pixels = AllocatePixels(static_cast<size_t>(pitch) * height);
    img->ownsPixels = 1;
    if (!img->pixels) return -1;
  }
  if (withTables && !AllocateTables(img)) {
    ReleaseBuffers(img);
    return -1;
  }
  img->initialised = kMemImgMarker;
  return 0;
}

}  // namespace

int MemImgPixelBytes(int kind, int paletteFlag, int alphaFlag) {
  // Palette colour images hold one index byte per pixel; 16-bit with alpha takes four bytes.
  if (paletteFlag && kind < MEMIMG_MASK8) return 1;
  switch (kind) {
    case MEMIMG_16BIT: return alphaFlag ? 4 : 2;
    case MEMIMG_32BIT: return 4;
    case MEMIMG_MASK8: return 1;
    default: return 2;
  }
}

int MemImgPitch(int width, int kind, int paletteFlag, int alphaFlag) {
  // Rounds the row up to a multiple of 16 bytes: width 10 at 4 bytes gives 40, then 48.
  return (width * MemImgPixelBytes(kind, paletteFlag, alphaFlag) + 15) & ~15;
}

const ColorFormat* MemImgFormat(int kind, int alphaFlag, int paletteFlag) {
  static ColorFormat presets[10];
  static std::once_flag once;
  std::call_once(once, [] {
    presets[0] = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    presets[1] = BuildColorFormat(32, 0xF800, 0x07E0, 0x001F, 0xFF0000);
    presets[2] = BuildColorFormat(8, 0xF800, 0x07E0, 0x001F, 0);
    presets[3] = BuildColorFormat(8, 0xF800, 0x07E0, 0x001F, 0xFF0000);
    presets[4] = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
    presets[5] = BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    presets[6] = BuildColorFormat(8, 0xFF0000, 0xFF00, 0xFF, 0);
    presets[7] = BuildColorFormat(8, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    presets[8] = BuildColorFormat(8, 0xFF, 0xFF, 0xFF, 0);
    presets[9] = BuildColorFormat(16, 0xFFFF, 0xFFFF, 0xFFFF, 0);
  });
  if (kind == MEMIMG_MASK8) return &presets[8];
  if (kind == MEMIMG_DEPTH16) return &presets[9];
  // 4 for 32 bits, plus 2 for a palette, plus 1 for alpha: 32-bit with alpha gives preset 5.
  return &presets[(kind == MEMIMG_32BIT ? 4 : 0) + (paletteFlag ? 2 : 0) + (alphaFlag ? 1 : 0)];
}

int MemImgCreate(MEMIMG* img, int width, int height, int kind, uint32_t transColor, int paletteFlag,
                 int alphaFlag, int withTables) {
  return Create(img, nullptr, 0, width, height, kind, transColor, paletteFlag, alphaFlag, withTables);
}

int MemImgCreateOver(MEMIMG* img, void* pixels, int pitch, int width, int height, int kind,
                     uint32_t transColor, int paletteFlag, int alphaFlag, int withTables) {
  // Null is refused because Create would treat it as a request to allocate.
  if (!pixels) return -1;
  return Create(img, pixels, pitch, width, height, kind, transColor, paletteFlag, alphaFlag, withTables);
}

int MemImgCreateScreen(MEMIMG* img, int width, int height, int is32) {
  return MemImgCreate(img, width, height, is32 ? MEMIMG_32BIT : MEMIMG_16BIT, 0, 0, 0, 0);
}

int MemImgCreateDepth(MEMIMG* img, int width, int height) {
  return MemImgCreate(img, width, height, MEMIMG_DEPTH16, 0, 0, 0, 0);
}

void MemImgFree(MEMIMG* img) {
  // Unmarked records are ignored, so a second free does nothing.
  if (!img || img->initialised != kMemImgMarker) return;
  ReleaseBuffers(img);
  img->initialised = 0;
}

void MemImgDropTables(MEMIMG* img) {
  if (img && img->initialised == kMemImgMarker) ReleaseTables(img);
}

int MemImgMakeView(MEMIMG* view, const MEMIMG* src, int x, int y, int width, int height) {
  if (!view || !src || src->initialised != kMemImgMarker) return -1;
  int left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
  // Clipped to the source: x = -10 with width 30 on a 100-wide source gives a view 20 wide.
  int right = x + width > src->width ? src->width : x + width;
  int bottom = y + height > src->height ? src->height : y + height;
  if (right <= left || bottom <= top) return -1;
  std::memcpy(view, src, sizeof *view);
  const int bytes = MemImgPixelBytes(src->kind, src->paletteFlag, src->alphaFlag);
  const intptr_t offset = static_cast<intptr_t>(top) * src->pitch + static_cast<intptr_t>(left) * bytes;
  view->width = right - left;
  view->height = bottom - top;
  view->pixels = src->pixels + offset;
  const bool whole = left == 0 && top == 0 && view->width == src->width && view->height == src->height;
  // Only a whole-image view keeps the source's tables; any smaller view starts with none.
  if (!whole) {
    view->runTable = nullptr;
    view->runPixels = nullptr;
    view->runTableValid = 0;
  }
  // The view owns nothing and borrows the source's pixels, which must outlive it.
  view->ownsPixels = 0;
  view->ownsTables = 0;
  view->initialised = kMemImgMarker;
  return 0;
}

}  // namespace gamelib
