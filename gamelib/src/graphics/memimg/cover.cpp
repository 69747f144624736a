// Draws onto alpha images that take them: a colour pass and a coverage pass
// onto opaque work images, laid into the destination pixel by pixel.
#include "graphics/memimg/cover.h"

#include <algorithm>

#include "graphics/memimg/pixel_ops.h"

namespace gamelib::render {
namespace {

// The colour of every pixel of the coverage source; only its alpha varies, so what the coverage
// pass lays down shows how much of the source reached each pixel.
constexpr uint32_t kWhite = 0xFFFFFF;

// Three colour channels and the largest value each can hold in the kind's format.
struct Channels {
  int c[3];
  int max[3];
};

// Kind 0 splits as 5:6:5, every other kind as 8:8:8; for example 0xF800 in kind 0 gives {31, 0, 0}
// with maxima {31, 63, 31}.
Channels Split(int kind, uint32_t colour) {
  if (kind == MEMIMG_16BIT) return {{static_cast<int>(colour >> 11 & 31), static_cast<int>(colour >> 5 & 63),
                                     static_cast<int>(colour & 31)},
                                    {31, 63, 31}};
  return {{static_cast<int>(colour >> 16 & 255), static_cast<int>(colour >> 8 & 255), static_cast<int>(colour & 255)},
          {255, 255, 255}};
}

// The alpha goes in bits 16-23 for kind 0, whose alpha pixels keep the 5:6:5 colour in the low
// half, and in the top byte otherwise.
uint32_t Join(int kind, const int c[3], int alpha) {
  const auto a = static_cast<uint32_t>(alpha);
  if (kind == MEMIMG_16BIT) return a << 16 | static_cast<uint32_t>(c[0] << 11 | c[1] << 5 | c[2]);
  return a << 24 | static_cast<uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
}

int AlphaOfCell(int kind, uint32_t cell) { return static_cast<int>(kind == MEMIMG_16BIT ? cell >> 16 & 0xFF : cell >> 24); }

uint32_t ColourOfCell(int kind, uint32_t cell) { return kind == MEMIMG_16BIT ? cell & 0xFFFF : cell & 0xFFFFFF; }

// A kind-0 image with alpha stores 4 bytes a pixel, so only kind 0 without alpha reads 16 bits.
uint32_t PixelAt(const MEMIMG& img, int x, int y) {
  const uint8_t* row = MemImgRow(&img, y);
  if (img.kind == MEMIMG_16BIT && !img.alphaFlag) return reinterpret_cast<const uint16_t*>(row)[x];
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// The coverage of each source pixel as the alpha of a white pixel: its
// alpha, or for a source without one 255, and 0 for a transparent-colour
// pixel that trans leaves out.
int CoverageOf(const MEMIMG& src, int trans, int x, int y) {
  const uint8_t* row = MemImgRow(&src, y);
  // For a palette image the transparent colour is an index, compared with the byte itself.
  if (src.paletteFlag) return trans && row[x] == src.transColor ? 0 : 255;
  const uint32_t cell = PixelAt(src, x, y);
  if (src.alphaFlag) return AlphaOfCell(src.kind, cell);
  return trans && cell == src.transColor ? 0 : 255;
}

// A 32-bit alpha image as large as src, without tables, whose alpha is the coverage of the
// matching source pixel.
bool MakeWhiteCopy(const MEMIMG& src, int trans, MEMIMG* white) {
  if (MemImgCreate(white, src.width, src.height, MEMIMG_32BIT, 0, 0, 1, 0) != 0) return false;
  for (int y = 0; y < src.height; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(MemImgRow(white, y));
    for (int x = 0; x < src.width; ++x) out[x] = static_cast<uint32_t>(CoverageOf(src, trans, x, y)) << 24 | kWhite;
  }
  return true;
}

// An opaque image of dst's kind, as wide and high as box reaches, holding
// dst's colours inside box.
bool MakeColourCopy(const MEMIMG& dst, const LibRect& box, MEMIMG* colour) {
  // Sized to box's far corner so that destination coordinates index it directly; only the pixels
  // inside box are copied.
  if (MemImgCreate(colour, box.right, box.bottom, dst.kind, 0, 0, 0, 0) != 0) return false;
  for (int y = box.top; y < box.bottom; ++y) {
    uint8_t* row = MemImgRow(colour, y);
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t c = ColourOfCell(dst.kind, PixelAt(dst, x, y));
      if (dst.kind == MEMIMG_16BIT) reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(c);
      else reinterpret_cast<uint32_t*>(row)[x] = c;
    }
  }
  return true;
}

void LayInto(MEMIMG* dst, const MEMIMG& colour, const MEMIMG& cover, const LibRect& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(MemImgRow(dst, y));
    for (int x = box.left; x < box.right; ++x) {
      const int coverage = static_cast<int>(PixelAt(cover, x, y) & 0xFF);
      // Pixels the coverage pass left at 0 keep their old value.
      if (coverage) row[x] = CoverCell(dst->kind, row[x], PixelAt(colour, x, y), coverage);
    }
  }
}

}  // namespace

uint32_t CoverCell(int kind, uint32_t cell, uint32_t colour, int coverage) {
  if (coverage <= 0) return cell;
  const int old = AlphaOfCell(kind, cell);
  // The new alpha is the coverage plus what the old alpha lets through, e.g. coverage 128 over
  // alpha 0 gives 128.
  const int alpha = coverage + Div255(old * (255 - coverage));
  const Channels d = Split(kind, ColourOfCell(kind, cell)), w = Split(kind, colour);
  int out[3];
  for (int i = 0; i < 3; ++i) {
    // The drawn colour by the coverage, the old one by what shows through.
    const int sum = w.c[i] * 255 - d.c[i] * (255 - coverage) * (255 - old) / 255;
    // Adding alpha / 2 rounds to nearest. Alpha is above 0 here because coverage is. With coverage
    // 255 the sum is w x 255, so the drawn colour comes out exactly.
    out[i] = std::clamp((sum + alpha / 2) / alpha, 0, d.max[i]);
  }
  return Join(kind, out, alpha);
}

// Only BlendAlpha weakens the coverage, by p x 255 >> 8, e.g. p 128 gives 127; every other mode
// covers fully.
int FillCoverage(int blendMode, int p) {
  if (blendMode != BlendAlpha || p >= 255) return 255;
  return p <= 0 ? 0 : (255 * p) >> 8;
}

int DrawCovering(MEMIMG* dst, const MEMIMG* src, int trans, const MemImgDrawState& state, CoverDraw draw,
                 const void* call) {
  // Mixed kinds draw nothing, as MemImgDraw does.
  if (src->kind != dst->kind) return 0;
  LibRect box = state.area;
  box.left = std::max(box.left, 0), box.top = std::max(box.top, 0);
  box.right = std::min(box.right, dst->width), box.bottom = std::min(box.bottom, dst->height);
  if (box.right <= box.left || box.bottom <= box.top) return 0;
  MEMIMG colour{}, cover{}, white{};
  int result = -1;
  // A failure at any step leaves result at -1 and draws nothing into dst.
  if (MakeColourCopy(*dst, box, &colour) && MemImgCreate(&cover, box.right, box.bottom, MEMIMG_32BIT, 0, 0, 0, 0) == 0 &&
      MakeWhiteCopy(*src, trans, &white)) {
    MemImgDrawState plain = state;
    // The work images are opaque, so the callback takes its ordinary path.
    plain.coverAlpha = false;
    MemImgDrawState coverage = plain;
    // The coverage pass keeps the white unchanged: brightness is off, and outside BlendAlpha it
    // becomes a plain copy without the blend view.
    coverage.brightness = 0xFFFFFF;
    if (coverage.blendMode != BlendAlpha) coverage.blendMode = BlendNone, coverage.blendView = nullptr;
    result = draw(call, &colour, src, trans, plain);
    // trans 1 skips the white copy's alpha-0 pixels, which the source's transparency already
    // decided.
    if (result == 0) result = draw(call, &cover, &white, 1, coverage);
    if (result == 0) LayInto(dst, colour, cover, box);
  }
  // Freeing a record that was never created leaves it alone, so a partial failure frees only what
  // exists.
  MemImgFree(&colour);
  MemImgFree(&cover);
  MemImgFree(&white);
  MemImgInvalidateTables(dst);
  return result;
}

}  // namespace gamelib::render
