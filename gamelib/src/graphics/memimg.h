// MEMIMG: the library's image in plain memory, and the software renderer that
// draws one MEMIMG onto another (blending, brightness, alpha channels,
// stretching, rotation). A MEMIMG owns its pixels or lies over foreign memory
// (a locked surface, or a sub-rectangle of another MEMIMG).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamelib/gamelib.h"

namespace gamelib {

constexpr uint32_t kMemImgMarker = 0x12345678;

// Pixel kinds. Kinds 0 and 1 are colour images and the only ones the draws
// accept; 2 is a one-channel mask, 3 a depth store.
enum MemImgKind : int {
  MEMIMG_16BIT = 0,  // 5:6:5
  MEMIMG_32BIT = 1,  // X8R8G8B8 (A8R8G8B8 with the alpha flag)
  MEMIMG_MASK8 = 2,
  MEMIMG_DEPTH16 = 3,
};

// Run-table codes: (run length - 1) plus the class; a row ends with kRunEnd.
constexpr uint8_t kRunTransparent = 0x00;
constexpr uint8_t kRunOpaque = 0x40;
constexpr uint8_t kRunTranslucent = 0x80;
constexpr uint8_t kRunEnd = 0xC0;

// An alpha image's run table goes on after the codes, at byte (width + 1) x
// height, with each row's stretch: two 16-bit values, the columns [from, to)
// from its first shown pixel to the end of its last (0, 0 for a row with
// none). A draw gives such a row to one keyed blend, unless a transparent run
// of kStretchGap pixels or more or an opaque one of kStretchCopy or more lies
// inside it: then from > to, and the row is drawn run by run (so is every row
// of an image wider than 65535).
constexpr int kStretchGap = 16;
constexpr int kStretchCopy = 32;
struct RowStretch {
  int from, to;
};

struct MEMIMG {
  uint32_t initialised;      // kMemImgMarker while valid
  int width, height;
  int pitch;                 // bytes per row
  int pitchShift;            // log2(pitch) when a power of two, else -1
  const ColorFormat* format; // one of the shared presets (MemImgFormat)
  uint32_t transColor;       // in the image's own format; palette images: an index
  int kind;                  // MemImgKind
  int paletteFlag;
  int paletteCount;
  uint32_t palette[256];     // in the kind's colour format (kind 0: 5:6:5 in the low half)
  int alphaFlag;             // forced 0 for kinds 2, 3 and palette images
  int runTableValid;
  uint8_t* pixels;
  int ownsPixels;            // 0: the memory belongs to someone else
  uint8_t* runTable;         // (width + 5) x height, every kind but 2, created with tables (see kRunEnd)
  uint8_t* runPixels;        // kinds 0 and 1 without alpha or palette, created with tables: the
                             // opaque pixels one after another, as the run table lists them
  int ownsTables;            // 0 for views: the tables belong to the parent
};

// Bytes per pixel: palette images 1; else by kind 2, 4, 1, 2; kind 0 with alpha 4
// (the 5:6:5 colour in the low half, the alpha byte in bits 16-23).
int MemImgPixelBytes(int kind, int paletteFlag, int alphaFlag);
// The pitch of an owned image: width x bytes per pixel rounded up to 16.
int MemImgPitch(int width, int kind, int paletteFlag, int alphaFlag);
// The shared format preset of a kind (built once on first use).
const ColorFormat* MemImgFormat(int kind, int alphaFlag, int paletteFlag);

// Creation returns 0, or -1 (the record is already initialised, a bad size or
// kind, or no memory). Alpha is forced off for kinds 2, 3 and palette images.
int MemImgCreate(MEMIMG* img, int width, int height, int kind, uint32_t transColor, int paletteFlag,
                 int alphaFlag, int withTables);
// Over foreign memory: pitch 0 means the owned-image pitch.
int MemImgCreateOver(MEMIMG* img, void* pixels, int pitch, int width, int height, int kind,
                     uint32_t transColor, int paletteFlag, int alphaFlag, int withTables);
// A screen image (kind 1 when is32, else 0) and a depth image (kind 3); transparent colour 0.
int MemImgCreateScreen(MEMIMG* img, int width, int height, int is32);
int MemImgCreateDepth(MEMIMG* img, int width, int height);
// Frees the owned buffers and clears the marker; a free record is left alone.
void MemImgFree(MEMIMG* img);
// A record over the sub-rectangle (x, y, width, height) of src sharing its
// pixels and tables (the run table only when the view covers all of src).
// The rectangle is clipped to src; -1 when src is invalid or it is empty.
int MemImgMakeView(MEMIMG* view, const MEMIMG* src, int x, int y, int width, int height);

inline uint8_t* MemImgRow(const MEMIMG* img, int y) { return img->pixels + static_cast<intptr_t>(y) * img->pitch; }

// The row stretches of an alpha image with a run table (see kStretchGap).
inline uint8_t* MemImgRowStretches(const MEMIMG* img) {
  return img->runTable + static_cast<size_t>(img->width + 1) * img->height;
}
inline RowStretch MemImgRowStretch(const uint8_t* stretches, int y) {
  const uint8_t* at = stretches + 4 * static_cast<size_t>(y);
  return {at[0] | at[1] << 8, at[2] | at[3] << 8};
}

// Rebuilds the run table from the pixels (call after writing pixels). Does
// nothing for an image created without tables.
void MemImgUpdateTables(MEMIMG* img);
// Gives up the image's own tables: its keyed draws then test each pixel, and
// nothing is rebuilt after its pixels change. For an image rewritten and
// drawn a small part at a time (a font's screen), where rebuilding the
// tables over the whole of it would cost more than every draw they speed up.
void MemImgDropTables(MEMIMG* img);
// Drawing into an image makes its tables stale; this marks them so.
inline void MemImgInvalidateTables(MEMIMG* img) {
  img->runTableValid = 0;
}

// The state every draw takes from the drawing front end.
struct MemImgDrawState {
  LibRect area{0, 0, 0, 0};       // draw area (clip), destination coordinates
  int blendMode = BlendNone;      // SetBlendMode's modes
  int blendParam = 255;           // 0..255
  uint32_t brightness = 0xFFFFFF; // red << 16 | green << 8 | blue; 0xFFFFFF is off
  // Blend view: a kind-0/1/2 image at least as large as the source; its pixel
  // at the source position picks a factor from blendTable (256 entries) that
  // further multiplies the blend parameter. Null when absent.
  const MEMIMG* blendView = nullptr;
  const uint8_t* blendTable = nullptr;
  // An alpha destination takes the draw (a picture the game made to draw
  // into): every pixel the draw reaches gets the colour it would get on an
  // opaque image, weighed by the draw's coverage c (the source pixel's alpha,
  // 255 for a fill or an opaque pixel, 0 for a transparent-colour pixel left
  // out; times the parameter in BlendAlpha): the alpha a becomes
  // c + a (255 - c) / 255 and the colour the mix of the drawn one and the old
  // one by those weights. Where the destination is opaque the colours are an
  // opaque image's. Off, the draws below leave an alpha destination alone and
  // the fills clear to the raw value.
  bool coverAlpha = false;
};

// One row's run of pixels, right exclusive: the unit a shape is filled by.
struct MemImgSpan {
  int y, left, right;
};

// Plain clear of a rectangle (null: the whole image) to a raw pixel value.
int MemImgClear(MEMIMG* img, const LibRect* rect, uint32_t value);
// Fill honouring blend mode, parameter and brightness (kinds 0 and 1; other
// kinds are cleared). rect null: the whole image; clipped by state.area.
int MemImgFill(MEMIMG* img, const LibRect* rect, uint32_t color, const MemImgDrawState& state);
// The same fill over a list of spans (each clipped by state.area and the
// image): the blend choice is made once for the whole list.
int MemImgFillSpans(MEMIMG* img, const MemImgSpan* spans, int count, uint32_t color, const MemImgDrawState& state);
// Unscaled draw of src at (x, y). trans 1 skips the transparent colour
// (alpha images: alpha 0). Returns 0; nothing is drawn when the kinds differ
// or the destination is a palette or alpha image.
int MemImgDraw(MEMIMG* dst, const MEMIMG* src, int x, int y, int trans, const MemImgDrawState& state);
// src stretched onto dstRect; reversed corners mirror that axis.
int MemImgDrawScaled(MEMIMG* dst, const MEMIMG* src, const LibRect& dstRect, int trans,
                     const MemImgDrawState& state);
// src centred at (centerX, centerY), scaled by scale and rotated by angle
// (radians); turn mirrors it horizontally.
int MemImgDrawRotated(MEMIMG* dst, const MEMIMG* src, int centerX, int centerY, double angle, double scale,
                      int turn, int trans, const MemImgDrawState& state);
// Converts rect of src (kind 0 or 1) into memory of another format (16 or 32
// bits per pixel), the rectangle landing at the same position in dst.
int MemImgConvert(const MEMIMG* src, void* dst, int dstPitch, const ColorFormat& dstFormat, const LibRect& rect);

}  // namespace gamelib
