// A plain per-pixel model of the renderer's arithmetic, written from the
// rules directly (floor divisions, the three lookup tables), for comparison.
#pragma once

#include <cstdint>

namespace ref {

// Rounds toward negative infinity rather than toward zero: FloorDiv(-3, 256) first gives q = 0,
// and because the remainder is nonzero and the signs differ it becomes -1. FloorDiv(3, 256) stays
// 0. b must not be zero.
inline int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}
// Scales j by i/255 and truncates, so P(255, j) == j and a brightness of 255 leaves a channel
// unchanged; P(128, 31) = 3968 / 255 = 15.
inline int P(int i, int j) { return i * j / 255; }
// k may be negative: S(128, -31) = -15, where a floor would give -16.
inline int S(int i, int k) { return i * k / 255; }  // C++ division truncates toward zero
// Weighs s against d by a out of 63: a = 63 gives s, a = 0 gives d, and a = 32, s = 31, d = 0
// gives 992 / 63 = 15.
inline int B(int a, int s, int d) { return (a * s + (63 - a) * d) / 63; }

// The three rules as lookup tables, built once on first use.
struct LookupTables {
  int32_t product[256][256];        // P[i][j]
  // The second index is k + 255, so that k in -255..255 maps to 0..510.
  int32_t signedProduct[256][511];  // S[i][k + 255]
  // With s and d at most 63, every B value lies in 0..63 and fits a byte.
  uint8_t blend6[64][64][64];       // B[a][s][d]
};

// The lambda runs once, on the first call. The tables are never freed, so the returned reference
// stays valid for the whole program.
inline const LookupTables& Tables() {
  static const LookupTables* tables = [] {
    auto* t = new LookupTables;
    for (int i = 0; i < 256; ++i) {
      for (int j = 0; j < 256; ++j) t->product[i][j] = P(i, j);
      for (int k = -255; k <= 255; ++k) t->signedProduct[i][k + 255] = S(i, k);
    }
    for (int a = 0; a < 64; ++a)
      for (int s = 0; s < 64; ++s)
        for (int d = 0; d < 64; ++d) t->blend6[a][s][d] = static_cast<uint8_t>(B(a, s, d));
    return t;
  }();
  return *tables;
}

struct Pixelish {
  int c[3];
};

// Kind 0 unpacks 5-6-5 bits, so 0xF800 gives {31, 0, 0}. Any other kind unpacks three 8-bit
// channels and drops the top byte.
inline void Split(int kind, uint32_t v, int c[3]) {
  if (kind == 0) {
    c[0] = (v >> 11) & 31;
    c[1] = (v >> 5) & 63;
    c[2] = v & 31;
  } else {
    c[0] = (v >> 16) & 255;
    c[1] = (v >> 8) & 255;
    c[2] = v & 255;
  }
}
// Nothing is masked, so each channel must already lie within its range. Kind 0 ignores top; other
// kinds put top's bits above the channels.
inline uint32_t Join(int kind, const int c[3], uint32_t top) {
  if (kind == 0) return static_cast<uint32_t>((c[0] << 11) | (c[1] << 5) | c[2]);
  return top | (static_cast<uint32_t>(c[0]) << 16) | (static_cast<uint32_t>(c[1]) << 8) | static_cast<uint32_t>(c[2]);
}

struct Setup {
  int kind;       // 0 16-bit, 1 32-bit
  int storage;    // 0 plain, 1 palette, 2 alpha
  // Draw reads 0 as copy, 1 as blend by p, 2 as add, 3 as subtract, and any other value as
  // multiply.
  int mode;
  int p;
  int bright[3];  // 255 = off
  int trans;
  int view;       // factor f used when non-negative
  // Compared with the raw cell, before any palette lookup.
  uint32_t key;
  const uint32_t* palette;
};

// New destination pixel for source cell `cell` over `d`.
inline uint32_t Draw(const Setup& st, uint32_t cell, uint32_t d) {
  const int kind = st.kind;
  const int max[3] = {kind == 0 ? 31 : 255, kind == 0 ? 63 : 255, kind == 0 ? 31 : 255};
  const int bits[3] = {kind == 0 ? 5 : 8, kind == 0 ? 6 : 8, kind == 0 ? 5 : 8};
  uint32_t color;
  // Sources without alpha count as fully opaque.
  int a = 255;
  if (st.storage == 1) {
    if (st.trans && cell == st.key) return d;
    color = st.palette[cell];
  } else if (st.storage == 2) {
    a = kind == 0 ? static_cast<int>((cell >> 16) & 0xFF) : static_cast<int>(cell >> 24);
    color = kind == 0 ? (cell & 0xFFFF) : (cell | 0xFF000000u);
    if (st.trans && a == 0) return d;
  } else {
    if (st.trans && cell == st.key) return d;
    color = cell;
  }
  // With trans set, a cell of alpha 255 is drawn as opaque. With trans clear, every alpha cell
  // takes the weighted path, even at 255.
  const bool translucent = st.storage == 2 && (!st.trans || a != 255);
  int mode = st.mode, p = st.p;
  if (mode == 1 && p == 0) return d;
  // p = 255 is a full-weight blend, the same as a copy.
  if (mode == 1 && p == 255) mode = 0;
  const bool bright = st.bright[0] != 255 || st.bright[1] != 255 || st.bright[2] != 255;
  const bool view = st.view >= 0;
  const int f = st.view;
  if (!translucent && mode == 0 && !bright && !view) return kind == 0 ? color : color;
  int s[3], dc[3];
  Split(kind, color, s);
  Split(kind, d, dc);
  for (int i = 0; i < 3; ++i) s[i] = P(st.bright[i], s[i]);
  if (!translucent && kind == 0 && mode == 1 && !bright && !view) {
    // A half-and-half mix of two 5-6-5 pixels: the mask clears the bit that each channel would
    // shift into its neighbour, so 0xFFFF over 0 gives 0x7BEF.
    if (p == 128 && st.storage == 0 && !st.trans) return ((d >> 1) & 0x7BEF) + ((color >> 1) & 0x7BEF);
    // The blend weight drops to six bits: p = 200 gives a = 50.
    for (int i = 0; i < 3; ++i) dc[i] = B(p >> 2, s[i], dc[i]);
    return Join(kind, dc, d & 0xFF000000u);
  }
  for (int i = 0; i < 3; ++i) {
    int& x = dc[i];
    const int m = max[i];
    if (!translucent) {
      switch (mode) {
        case 0: x = view ? x + FloorDiv((s[i] - x) * f, 256) : s[i]; break;
        case 1:
          if (view) x = x + FloorDiv(static_cast<int64_t>(s[i] - x) * p * f, 65536);
          else if (kind == 0) x = x + S(p, s[i] - x);
          else x = x + FloorDiv((s[i] - x) * p, 256);
          break;
        case 2: x = std::min(m, x + (view ? s[i] * p * f / 65536 : P(p, s[i]))); break;
        case 3: x = std::max(0, x - (view ? s[i] * p * f / 65536 : P(p, s[i]))); break;
        // 31 * 31 >> 5 = 30, so full white multiplied by itself loses one step.
        default: x = (s[i] * x) >> bits[i]; break;
      }
    } else {
      // With view off, vf = 1 and shift = 1, so the same formulas lose the f/256 factor.
      const int64_t vf = view ? f : 1, shift = view ? 256 : 1;
      switch (mode) {
        // With a = 128, s = 255 and x = 0: floor(32640 / 256) = 127.
        case 0: x = x + FloorDiv(static_cast<int64_t>(s[i] - x) * a * vf, 256 * shift); break;
        case 1: x = x + FloorDiv(static_cast<int64_t>(s[i] - x) * p * a * vf, 65536 * shift); break;
        case 2: x = std::min<int>(m, x + static_cast<int>(static_cast<int64_t>(s[i]) * a * p * vf / (65536 * shift))); break;
        case 3: x = std::max<int>(0, x - static_cast<int>(static_cast<int64_t>(s[i]) * a * p * vf / (65536 * shift))); break;
        default: x = (s[i] * a * x) >> (bits[i] + 8); break;
      }
    }
  }
  // Only an opaque 32-bit copy keeps the source's top byte; every other result keeps the
  // destination's.
  if (kind == 1 && !translucent && mode == 0 && !view) return Join(kind, dc, color & 0xFF000000u);
  return Join(kind, dc, d & 0xFF000000u);
}

}  // namespace ref
