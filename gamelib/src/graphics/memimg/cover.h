// Draws onto alpha images that take them (MemImgDrawState::coverAlpha): the
// colour a draw gives an opaque image, laid over the destination by the
// draw's coverage.
#pragma once

#include <cstdint>

#include "graphics/memimg.h"

namespace gamelib::render {

// One alpha cell (kind 0: 5:6:5 colour in the low half, alpha in bits 16-23;
// kind 1: A8R8G8B8) covered by colour (the cell's kind's colour format) at
// coverage 0-255.
uint32_t CoverCell(int kind, uint32_t cell, uint32_t colour, int coverage);

// The coverage that BlendAlpha at parameter p gives an opaque pixel, as the
// 32-bit blend of white over black makes it; 255 in every other mode.
int FillCoverage(int blendMode, int p);

// A draw of src onto an alpha dst: draw runs once onto an opaque copy of dst's
// colours with state, and once onto a coverage image with src's coverage as a
// white alpha image (trans 1, brightness off, BlendAlpha kept, every other
// mode as BlendNone); the two are laid into dst over the draw area.
using CoverDraw = int (*)(const void* call, MEMIMG* dst, const MEMIMG* src, int trans, const MemImgDrawState& state);
int DrawCovering(MEMIMG* dst, const MEMIMG* src, int trans, const MemImgDrawState& state, CoverDraw draw,
                 const void* call);

// Whether a draw onto dst goes through DrawCovering.
inline bool Covers(const MEMIMG* dst, const MemImgDrawState& state) {
  return state.coverAlpha && dst->alphaFlag && !dst->paletteFlag && dst->kind <= MEMIMG_32BIT;
}

}  // namespace gamelib::render
