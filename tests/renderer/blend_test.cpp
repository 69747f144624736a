// Bit-exact checks of the renderer's arithmetic.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "graphics/memimg.h"
#include "graphics/memimg/pixel_ops.h"
#include "graphics/memimg/spans.h"
#include "lib/summary_note.h"
#include "reference.h"

using namespace gamelib;

namespace {

// Owns one MEMIMG. The constructor expects MemImgCreate to return 0 for the given size, kind, key,
// palette, alpha and run-table flags, and the destructor frees it. In the cases below kind 0 holds
// 16-bit and kind 1 32-bit pixels, as the case names show.
struct Image {
  MEMIMG m{};
  Image(int w, int h, int kind, uint32_t key = 0, int palette = 0, int alpha = 0, int tables = 0) {
    EXPECT_EQ(0, MemImgCreate(&m, w, h, kind, key, palette, alpha, tables));
  }
  ~Image() { MemImgFree(&m); }
  // Reads one cell widened to 32 bits. MemImgPixelBytes gives the cell's width from the kind and
  // the palette and alpha flags, so one-byte, 16-bit and 32-bit cells all go through the same
  // call.
  uint32_t Get(int x, int y) const {
    const uint8_t* row = MemImgRow(&m, y);
    const int bytes = MemImgPixelBytes(m.kind, m.paletteFlag, m.alphaFlag);
    if (bytes == 1) return row[x];
    if (bytes == 2) return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  // Only the low bytes that fit the cell are stored: a 16-bit image keeps v & 0xFFFF, and a
  // one-byte cell keeps the lowest byte.
  void Set(int x, int y, uint32_t v) {
    uint8_t* row = MemImgRow(&m, y);
    const int bytes = MemImgPixelBytes(m.kind, m.paletteFlag, m.alphaFlag);
    if (bytes == 1) row[x] = static_cast<uint8_t>(v);
    else if (bytes == 2) reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
    else reinterpret_cast<uint32_t*>(row)[x] = v;
  }
};

// The area covers the whole destination, so nothing is clipped unless a test narrows it.
// Brightness 0xFFFFFF is full strength on all three channels; 0x808080 turns a 255 channel into
// 0x80, as a case below shows.
MemImgDrawState State(const MEMIMG& dst, int mode, int p, uint32_t brightness = 0xFFFFFF) {
  MemImgDrawState s;
  s.area = LibRect{0, 0, dst.width, dst.height};
  s.blendMode = mode;
  s.blendParam = p;
  s.brightness = brightness;
  return s;
}

// Blends a one-pixel source onto a one-pixel destination at 0,0 and returns the result. The
// transparency argument is 0, so the key given to the source never hides it, and the result shows
// only the blend arithmetic.
uint32_t DrawOne(int kind, uint32_t src, uint32_t dst, int mode, int p, uint32_t brightness = 0xFFFFFF) {
  Image s(1, 1, kind, kind == 0 ? 0x1234u : 0xFF123456u), d(1, 1, kind);
  s.Set(0, 0, src);
  d.Set(0, 0, dst);
  MemImgDraw(&d.m, &s.m, 0, 0, 0, State(d.m, mode, p, brightness));
  return d.Get(0, 0);
}

TEST(RendererTables, MatchTheirDefinitions) {
  // product[i][j] must equal i*j/255 truncated. signedProduct is shifted by 255, so k from −255 to
  // 255 lands on indices 0 to 510. i steps by 17 to sample the rows, while j covers its whole
  // range and k steps by 5.
  const ref::LookupTables& t = ref::Tables();
  for (int i = 0; i < 256; i += 17) {
    for (int j = 0; j < 256; ++j) ASSERT_EQ(i * j / 255, t.product[i][j]) << i << "," << j;
    for (int k = -255; k <= 255; k += 5) ASSERT_EQ(i * k / 255, t.signedProduct[i][k + 255]) << i << "," << k;
  }
  // blend6[a][s][d] weights the source by a and the destination by 63 − a, out of 63. So a = 63
  // returns s (32), a = 0 returns d (7), and 20, 50, 10 gives (1000 + 430) / 63 = 22.
  EXPECT_EQ(32, t.blend6[63][32][7]);
  EXPECT_EQ(7, t.blend6[0][32][7]);
  EXPECT_EQ((20 * 50 + 43 * 10) / 63, t.blend6[20][50][10]);
}

// The 16-bit mode-1 loops compute the 6-bit blend instead of reading the
// table: every field value and every packed pixel must come out the same.
TEST(RendererTables, SixBitArithmeticEqualsTheBlendTable) {
  const ref::LookupTables& t = ref::Tables();
  int failures = 0;
  for (int a = 0; a < 64; ++a)
    for (int s = 0; s < 64; ++s)
      for (int d = 0; d < 64; ++d) {
        // All 64 × 64 × 64 combinations of alpha, source and destination fields are compared.
        // Every mismatch is counted, but only the first nine are reported.
        const int got = render::Blend6(static_cast<uint16_t>(a), static_cast<uint16_t>(s), static_cast<uint16_t>(d));
        if (got != t.blend6[a][s][d] && ++failures < 10)
          ADD_FAILURE() << "a " << a << " s " << s << " d " << d << " got " << got << " table " << int(t.blend6[a][s][d]);
      }
  std::mt19937 mt(11);
  render::Context ctx;
  for (int p = 1; p < 255; ++p) {
    // The 8-bit parameter keeps its top six bits as the 6-bit alpha, so p = 128 becomes 32.
    ctx.a6 = static_cast<uint16_t>(p >> 2);
    const auto& b = t.blend6[p >> 2];
    for (int i = 0; i < 512; ++i) {
      const uint32_t s = mt() & 0xFFFF, d = mt() & 0xFFFF;
      // The expected pixel blends each RGB565 field on its own through the same 6-bit table: red
      // is bits 11–15, green bits 5–10 and blue bits 0–4. For s = 0xF800 the red field is 31 and
      // the other two are 0.
      const uint32_t want = (b[s >> 11][d >> 11] << 11) | (b[(s >> 5) & 63][(d >> 5) & 63] << 5) | b[s & 31][d & 31];
      // Opaque takes the destination first and the source second. 512 random pairs are checked for
      // each parameter from 1 to 254.
      const uint32_t got = render::Blend<render::PixelKind::Rgb565, render::Op::Alpha16Six, false, false>::Opaque(static_cast<uint16_t>(d), s, 0, ctx);
      if (got != want && ++failures < 20)
        ADD_FAILURE() << "p " << p << std::hex << " s " << s << " d " << d << " got " << got << " want " << want;
    }
  }
  EXPECT_EQ(0, failures);
}

// One expected result for DrawOne: pixel kind, source and destination cells, blend mode and
// parameter, brightness, and the pixel the draw must leave.
struct OneCase {
  const char* name;
  int kind;
  uint32_t src, dst;
  int mode, p;
  uint32_t brightness;
  uint32_t expected;
};

TEST(RendererArithmetic, SinglePixelCases) {
  // The results are exact, truncation included. Half of 255 gives 0x7F whichever way the blend
  // runs. 16-bit red 31 halves to 15 (0x7800). Add at 128 turns source 200 into 100 before adding
  // the destination's 100. Subtract takes the source from the destination and stops at 0. Multiply
  // turns 0x80 by 0x80 into 0x40 and 0xFF by 0xFF into 0xFE.
  const OneCase cases[] = {
      {"32-bit half of white over black", 1, 0xFFFFFFFF, 0xFF000000, 1, 128, 0xFFFFFF, 0xFF7F7F7F},
      {"32-bit half of black over white floors", 1, 0xFF000000, 0xFFFFFFFF, 1, 128, 0xFFFFFF, 0xFF7F7F7F},
      {"16-bit half red over black", 0, 0xF800, 0x0000, 1, 128, 0xFFFFFF, 0x7800},
      {"parameter 0 leaves the destination", 1, 0xFFFFFFFF, 0xFF102030, 1, 0, 0xFFFFFF, 0xFF102030},
      {"parameter 255 copies", 0, 0x1234, 0xFFFF, 1, 255, 0xFFFFFF, 0x1234},
      {"brightness 128 on 255", 1, 0xFFFFFFFF, 0xFF000000, 0, 0, 0x808080, 0xFF808080},
      {"add saturates", 1, 0xFF0000C8, 0xFF000064, 2, 255, 0xFFFFFF, 0xFF0000FF},
      {"add at a parameter", 1, 0xFF0000C8, 0xFF000064, 2, 128, 0xFFFFFF, 0xFF0000C8},
      {"subtract floors at 0", 1, 0xFF000064, 0xFF000032, 3, 255, 0xFFFFFF, 0xFF000000},
      {"16-bit add saturates each field", 0, 0xFFFF, 0x0841, 2, 255, 0xFFFFFF, 0xFFFF},
      {"16-bit subtract", 0, 0x0841, 0x1082, 3, 255, 0xFFFFFF, 0x0841},
      {"multiply", 1, 0xFF80FF00, 0xFF80FFFF, 4, 0, 0xFFFFFF, 0xFF40FE00},
  };
  // On a mismatch DrawOne runs a second time only to print the value it got.
  for (const OneCase& c : cases)
    EXPECT_EQ(c.expected, DrawOne(c.kind, c.src, c.dst, c.mode, c.p, c.brightness)) << c.name << std::hex << " got "
                                                                                   << DrawOne(c.kind, c.src, c.dst, c.mode, c.p, c.brightness);
}

TEST(RendererRuns, CodesOfRowsAndClasses) {
  // One row of 100 opaque pixels, none equal to the key, created with run tables. The rebuild must
  // leave a valid table whose first three codes are these bytes.
  Image opaque(100, 1, 1, 0xFF000000u, 0, 0, 1);
  for (int x = 0; x < 100; ++x) opaque.Set(x, 0, 0xFFFFFFFF);
  MemImgUpdateTables(&opaque.m);
  ASSERT_TRUE(opaque.m.runTableValid);
  EXPECT_EQ(0x7F, opaque.m.runTable[0]);
  EXPECT_EQ(0x63, opaque.m.runTable[1]);
  EXPECT_EQ(0xC0, opaque.m.runTable[2]);

  Image alpha(6, 1, 1, 0, 0, 1, 1);
  // Six cells by alpha: two clear, one opaque, two partial (0x80 and 0x01) and one clear again.
  // The table must describe them in exactly these five codes.
  const uint32_t cells[6] = {0x00FFFFFF, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x01000000, 0x00000000};
  for (int x = 0; x < 6; ++x) alpha.Set(x, 0, cells[x]);
  MemImgUpdateTables(&alpha.m);
  const uint8_t expected[] = {0x01, 0x40, 0x81, 0x00, 0xC0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], alpha.m.runTable[i]) << "code " << i;
}

TEST(RendererScaled, TwoPixelsToFive) {
  Image s(2, 1, 1), d(5, 1, 1);
  s.Set(0, 0, 0xFF000001);
  s.Set(1, 0, 0xFF000002);
  // The stepping is 5 × 65536 / 2 = 163840 per source pixel, two and a half destination pixels.
  // Positions 0–2 use source 0 and positions 3–4 use source 1, which gives the 1, 1, 1, 2, 2
  // below.
  MemImgDrawScaled(&d.m, &s.m, LibRect{0, 0, 5, 1}, 0, State(d.m, 0, 0));
  const uint32_t want[5] = {1, 1, 1, 2, 2};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(0xFF000000u | want[x], d.Get(x, 0)) << "x=" << x;
  // Reversed corners mirror.
  MemImgDrawScaled(&d.m, &s.m, LibRect{5, 0, 0, 1}, 0, State(d.m, 0, 0));
  const uint32_t mirrored[5] = {2, 2, 2, 1, 1};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(0xFF000000u | mirrored[x], d.Get(x, 0)) << "mirrored x=" << x;
}

TEST(RendererScaled, ClippedStartKeepsTheMapping) {
  Image s(4, 1, 0), whole(12, 1, 0), clipped(12, 1, 0);
  for (int x = 0; x < 4; ++x) s.Set(x, 0, x + 1);
  MemImgDrawScaled(&whole.m, &s.m, LibRect{0, 0, 11, 1}, 0, State(whole.m, 0, 0));
  // Moving the area's left edge to 5 must only cut the draw, not restart its stepping there.
  // Columns 5–10 must match the unclipped draw into 11 columns, and column 4 keeps its 0.
  MemImgDrawState st = State(clipped.m, 0, 0);
  st.area.left = 5;
  MemImgDrawScaled(&clipped.m, &s.m, LibRect{0, 0, 11, 1}, 0, st);
  for (int x = 5; x < 11; ++x) EXPECT_EQ(whole.Get(x, 0), clipped.Get(x, 0)) << "x=" << x;
  EXPECT_EQ(0u, clipped.Get(4, 0));
}

// Source index per destination position along one axis, stepped one
// destination pixel at a time in 16.16 as the scaled draw defines it.
std::vector<int> StepAxis(int a, int b, int srcSize, int clipStart, int clipEnd) {
  // Reversed corners are stepped over the sorted span, and each index is flipped at the end.
  const bool mirrored = b < a;
  const int lo = mirrored ? b : a, hi = mirrored ? a : b;
  // step is the width of one source pixel in destination pixels, in 16.16: two source pixels over
  // five give 163840.
  uint32_t step = static_cast<uint32_t>(hi - lo) * 65536u / static_cast<uint32_t>(srcSize);
  // A zero step, as from an empty span, would make the divisions below divide by zero, so it
  // becomes 1.
  if (step == 0) step = 1;
  // The clip start's distance from the span's start, in 16.16, picks the first source index, and
  // count holds what is left of that source pixel. For example, step 163840 and clip start 3 give
  // offset 196608, index 1 and count 131072, the same state the unclipped walk reaches at position
  // 3.
  const uint32_t offset = static_cast<uint32_t>(clipStart - lo) << 16;
  int index = static_cast<int>(offset / step);
  int64_t count = step - offset % step;
  std::vector<int> out;
  for (int pos = clipStart; pos < clipEnd; ++pos) {
    out.push_back(mirrored ? srcSize - 1 - index : index);
    // Each destination pixel uses up 65536. Whenever count reaches zero or below, the next source
    // pixel begins and adds another step, so a shrink can skip several indices at one position.
    for (count -= 65536; count <= 0; count += step) ++index;
  }
  return out;
}

// Enlarged, shrunk, mirrored, clipped and wider than one column strip; each
// as a plain copy, a keyed copy and an add onto black (which reads the
// destination), both kinds.
TEST(RendererScaled, EveryPixelFollowsTheStepping) {
  struct Case {
    int sw, sh;
    LibRect rect, area;
  };
  // Each case gives the source size, the destination rectangle and the draw area, which also sizes
  // the destination. Reversed corners mirror, negative corners hang off the top left, and the
  // 2500-wide case spans many column strips.
  const Case cases[] = {
      {3, 2, {0, 0, 7, 5}, {0, 0, 40, 30}},     {5, 4, {9, 7, 1, 0}, {0, 0, 40, 30}},
      {7, 6, {0, 0, 3, 2}, {0, 0, 40, 30}},     {4, 3, {-2, -1, 10, 8}, {0, 0, 40, 30}},
      {6, 5, {3, 2, 30, 27}, {5, 4, 20, 19}},   {5, 2, {0, 0, 2500, 3}, {0, 0, 2500, 30}},
      {9, 9, {20, 25, 2, 3}, {4, 6, 17, 22}},
  };
  int failures = 0;
  for (int kind = 0; kind < 2; ++kind)
    for (const Case& c : cases)
      for (int mode = 0; mode < 3; ++mode) {  // copy, keyed copy, add
        const uint32_t key = kind == 0 ? 0xF81Fu : 0xFFFF00FFu;
        Image src(c.sw, c.sh, kind, key), dst(c.area.right, c.area.bottom, kind);
        for (int y = 0; y < c.sh; ++y)
          for (int x = 0; x < c.sw; ++x) {
            // Each cell gets a colour built from its column and row. Cells where (x + 2y) % 5 is 0
            // hold the key, so the keyed copy leaves holes.
            const uint32_t v = (x + 1) * 0x010203u + (y + 1) * 0x300000u + 0x0404u;
            src.Set(x, y, (x + 2 * y) % 5 == 0 ? key : (kind == 0 ? (v & 0xFFFF) : (v | 0xFF000000u)));
          }
        const uint32_t black = kind == 0 ? 0 : 0xFF000000u, grey = kind == 0 ? 0x8410u : 0xFF808080u;
        // Copies draw over grey, so keyed holes show as grey. The add draws over black, where the
        // sum is the source itself; for 32-bit pixels that result carries alpha byte 0xFF, as the
        // expected value sets below.
        const uint32_t background = mode == 2 ? black : grey;
        MemImgClear(&dst.m, nullptr, background);
        // Loop modes 0 and 1 both use blend mode 0, and only mode 1 passes transparency 1; loop
        // mode 2 uses blend mode 2 (add) at parameter 255.
        MemImgDrawState st = State(dst.m, mode == 2 ? 2 : 0, 255);
        st.area = c.area;
        MemImgDrawScaled(&dst.m, &src.m, c.rect, mode == 1 ? 1 : 0, st);
        // The expected region is the rectangle with its corners sorted, cut by the draw area; in
        // every case the area lies inside the destination.
        const LibRect box{std::min(c.rect.left, c.rect.right), std::min(c.rect.top, c.rect.bottom),
                          std::max(c.rect.left, c.rect.right), std::max(c.rect.top, c.rect.bottom)};
        const LibRect r{std::max(box.left, c.area.left), std::max(box.top, c.area.top),
                        std::min(box.right, c.area.right), std::min(box.bottom, c.area.bottom)};
        const std::vector<int> xs = StepAxis(c.rect.left, c.rect.right, c.sw, r.left, r.right);
        const std::vector<int> ys = StepAxis(c.rect.top, c.rect.bottom, c.sh, r.top, r.bottom);
        for (int y = 0; y < c.area.bottom; ++y)
          for (int x = 0; x < c.area.right; ++x) {
            uint32_t want = background;
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
              const uint32_t cell = src.Get(xs[x - r.left], ys[y - r.top]);
              // A pixel inside the region takes the source cell the stepping picked, unless the
              // keyed copy meets the key.
              if (mode != 1 || cell != key) want = kind == 1 && mode == 2 ? (cell | 0xFF000000u) : cell;
            }
            if (dst.Get(x, y) != want && ++failures < 20)
              ADD_FAILURE() << "kind " << kind << " source " << c.sw << "x" << c.sh << " mode " << mode << " at " << x
                            << "," << y << std::hex << " got " << dst.Get(x, y) << " want " << want;
          }
      }
  EXPECT_EQ(0, failures);
}

// Keyed scaled copies, plain and palette sources, with and without
// brightness, enlarged, shrunk and mirrored over a random destination, on
// every SIMD level: each pixel as the per-pixel model says at
// the stepped source position.
TEST(RendererScaled, KeyedCopiesMatchThePerPixelModel) {
  struct Case {
    int sw, sh;
    LibRect rect;
  } cases[] = {{5, 4, {1, 1, 16, 13}}, {9, 7, {14, 11, 2, 1}}, {8, 6, {0, 2, 5, 5}},
               // exactly doubled: whole first pair, mirrored, and cut by the left edge
               {8, 7, {0, 0, 16, 14}}, {8, 7, {16, 0, 0, 14}}, {8, 3, {-1, 2, 15, 8}},
               {8, 3, {18, 2, 2, 8}}};
  // RunnableSpanSets lists the levels this processor runs, and UseSpansForTesting forces each in
  // turn for every draw that follows.
  const std::vector<const render::SpanSet*> levels = render::RunnableSpanSets();
  std::mt19937 mt(11);
  auto rng = [&mt] { return static_cast<uint32_t>(mt()); };
  int failures = 0;
  for (const render::SpanSet* level : levels) {
    render::UseSpansForTesting(level);
    for (int kind = 0; kind < 2; ++kind)
      for (int palette = 0; palette < 2; ++palette)
        for (uint32_t brightness : {0xFFFFFFu, 0x80C040u})
          for (const Case& c : cases) {
            // A palette source keys index 3, a direct source its key colour. Palette cells are 0–7
            // and filled palette entries are random, so random cells can hit the key too.
            const uint32_t key = palette ? 3u : (kind == 0 ? 0xF81Fu : 0xFFFF00FFu);
            Image src(c.sw, c.sh, kind, key, palette), dst(17, 14, kind);
            for (int i = 0; i < 256; ++i) src.m.palette[i] = kind == 0 ? (rng() & 0xFFFF) : (rng() | 0xFF000000u);
            for (int y = 0; y < c.sh; ++y)
              for (int x = 0; x < c.sw; ++x) {
                const uint32_t v = palette ? rng() & 7 : (kind == 0 ? rng() & 0xFFFF : rng());
                src.Set(x, y, (x + 2 * y) % 3 == 0 ? key : v);
              }
            // The destination is filled at random and the fill is kept, so each pixel outside the
            // region can be compared with what it held.
            std::vector<uint32_t> before;
            for (int y = 0; y < 14; ++y)
              for (int x = 0; x < 17; ++x) {
                dst.Set(x, y, kind == 0 ? rng() & 0xFFFF : rng());
                before.push_back(dst.Get(x, y));
              }
            MemImgDrawScaled(&dst.m, &src.m, c.rect, 1, State(dst.m, 0, 255, brightness));
            // ref::Setup is given positionally: kind, storage (palette or not), mode 0, parameter
            // 255, brightness per channel, transparency on, view −1 for none, key and palette.
            ref::Setup rs{kind, palette, 0, 255, {255, 255, 255}, 1, -1, key, src.m.palette};
            // Channel i is read from bits 16–23, 8–15 and 0–7 in turn, so 0x80C040 gives 0x80,
            // 0xC0 and 0x40 for red, green and blue.
            for (int i = 0; i < 3; ++i) rs.bright[i] = static_cast<int>(brightness >> (16 - 8 * i) & 0xFF);
            // Only the destination's 17 × 14 pixels are checked, so a stepped region that hangs
            // past it, as {18, 2, 2, 8} does, must be clipped by the draw itself.
            const LibRect r{std::min(c.rect.left, c.rect.right), std::min(c.rect.top, c.rect.bottom),
                            std::max(c.rect.left, c.rect.right), std::max(c.rect.top, c.rect.bottom)};
            const std::vector<int> xs = StepAxis(c.rect.left, c.rect.right, c.sw, r.left, r.right);
            const std::vector<int> ys = StepAxis(c.rect.top, c.rect.bottom, c.sh, r.top, r.bottom);
            for (int y = 0; y < 14; ++y)
              for (int x = 0; x < 17; ++x) {
                uint32_t want = before[y * 17 + x];
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                  want = ref::Draw(rs, src.Get(xs[x - r.left], ys[y - r.top]), want);
                if (dst.Get(x, y) != want && ++failures < 20)
                  ADD_FAILURE() << level->name << " kind " << kind << " palette " << palette
                                << std::hex << " brightness " << brightness << " source " << std::dec << c.sw << "x"
                                << c.sh << " at " << x << "," << y << std::hex << " got " << dst.Get(x, y) << " want "
                                << want;
              }
          }
  }
  // nullptr ends the forcing, so later tests draw with the level chosen unforced.
  render::UseSpansForTesting(nullptr);
  EXPECT_EQ(0, failures);
}

// A keyed or alpha image wider than one run, clipped on every side by the
// destination and by the draw area, drawn with its run table and without
// one: every pixel as the per-pixel model says.
TEST(RendererRuns, ClippedDrawsCutTheRuns) {
  struct Place {
    int x, y;
    LibRect area;
  };
  const int w = 150, h = 6;
  // Each placement cuts the image differently, either by the destination's edges (negative
  // offsets, or 20 + 150 past 160) or by a narrower area. The last placement draws the image
  // whole.
  const Place places[] = {{-3, 0, {0, 0, 160, 8}},   {-70, 1, {0, 0, 160, 8}}, {20, -2, {0, 0, 160, 8}},
                          {5, 1, {0, 0, 100, 5}},    {5, 1, {71, 3, 160, 8}},  {-64, -1, {10, 2, 80, 4}},
                          {0, 0, {0, 0, 160, 8}}};
  std::mt19937 mt(5);
  int failures = 0;
  // Storage 0 is keyed direct pixels, 1 palette and 2 alpha. tables chooses whether the image is
  // created with run tables, and both modes draw at parameter 77: 2 × 3 × 2 × 2 × 7 = 168 draws.
  for (int kind = 0; kind < 2; ++kind)
    for (int storage = 0; storage < 3; ++storage)
      for (int mode : {0, 1})
        for (int tables = 0; tables < 2; ++tables)
          for (const Place& pl : places) {
            const uint32_t key = storage == 1 ? 3u : (kind == 0 ? 0xF81Fu : 0xFFFF00FFu);
            Image src(w, h, kind, key, storage == 1, storage == 2, tables);
            Image dst(160, 8, kind);
            for (int i = 0; i < 256; ++i) src.m.palette[i] = kind == 0 ? (mt() & 0xFFFF) : (mt() | 0xFF000000u);
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x) {
                // Stretches of one class, some longer than a run, so runs
                // start and end on both sides of every clip edge.
                const int cls = ((x + 7 * y) / 23 + (x / 67)) % 3;
                uint32_t cell = static_cast<uint32_t>(mt());
                // Outside class 0, palette cells use indices 4–7, so only class 0 meets key index
                // 3.
                if (storage == 1) cell = cls == 0 ? key : (cell & 7) | 4;
                else if (storage == 2) {
                  // Class 0 is clear and class 1 opaque. Class 2 is partial, from 1 to 128, since
                  // cell >> 25 is at most 127.
                  const uint32_t a = cls == 0 ? 0 : (cls == 1 ? 255 : 1 + (cell >> 25));
                  cell = kind == 0 ? ((cell & 0xFFFF) | (a << 16)) : ((cell & 0xFFFFFF) | (a << 24));
                } else {
                  cell = cls == 0 ? key : (kind == 0 ? (cell & 0xFFFF) : (cell | 0xFF000000u));
                  // A random direct pixel that equals the key has its lowest bit flipped, so only
                  // class 0 cells are keyed.
                  if (cell == key) cell ^= 1;
                }
                src.Set(x, y, cell);
              }
            for (int y = 0; y < 8; ++y)
              for (int x = 0; x < 160; ++x) dst.Set(x, y, kind == 0 ? (mt() & 0xFFFF) : (mt() | 0xFF000000u));
            // The tables are rebuilt only after every cell is set, and the same call runs whether
            // or not the image was created with tables.
            MemImgUpdateTables(&src.m);
            std::vector<uint32_t> before;
            for (int y = 0; y < 8; ++y)
              for (int x = 0; x < 160; ++x) before.push_back(dst.Get(x, y));
            MemImgDrawState st = State(dst.m, mode, 77);
            st.area = pl.area;
            MemImgDraw(&dst.m, &src.m, pl.x, pl.y, 1, st);
            const ref::Setup rs{kind, storage, mode, 77, {255, 255, 255}, true, -1, key, src.m.palette};
            for (int y = 0; y < 8; ++y)
              for (int x = 0; x < 160; ++x) {
                const int sx = x - pl.x, sy = y - pl.y;
                // A pixel changes only where it lies both under the placed image and inside the
                // area; everywhere else it must keep what it held.
                const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h && x >= pl.area.left &&
                                    x < pl.area.right && y >= pl.area.top && y < pl.area.bottom;
                const uint32_t old = before[y * 160 + x];
                const uint32_t want = inside ? ref::Draw(rs, src.Get(sx, sy), old) : old;
                if (dst.Get(x, y) != want && ++failures < 20)
                  ADD_FAILURE() << "kind " << kind << " storage " << storage << " mode " << mode << " tables "
                                << tables << " placed " << pl.x << "," << pl.y << " at " << x << "," << y << std::hex
                                << " got " << dst.Get(x, y) << " want " << want;
              }
          }
  EXPECT_EQ(0, failures);
}

// Every mode x kind x storage x brightness x view x transparency handling,
// each pixel checked against the reference model.
TEST(RendererCombinations, MatchThePerPixelModel) {
  std::mt19937 mt(7);
  auto rng = [&mt] { return static_cast<uint32_t>(mt()); };
  const int w = 9, h = 4;
  int failures = 0;
  // The loops make 2 × 3 × 5 × 4 × 2 × 2 × 3 = 1440 draws, each with fresh images from one seeded
  // generator, so a failure repeats from run to run.
  for (int kind = 0; kind < 2; ++kind)
    for (int storage = 0; storage < 3; ++storage)
      for (int mode = 0; mode < 5; ++mode)
        for (int p : {0, 77, 128, 255})
          for (int bright = 0; bright < 2; ++bright)
            for (int view = 0; view < 2; ++view)
              for (int handling = 0; handling < 3; ++handling) {  // none, per pixel, run table
                const uint32_t key = storage == 1 ? 3u : (kind == 0 ? 0xF81Fu : 0xFFFF00FFu);
                Image src(w, h, kind, key, storage == 1, storage == 2, 1);
                // The destination is two columns and one row larger than the source, so a draw at
                // (1, 1) fits whole and one at (−1, 1) loses the source's first column.
                Image dst(w + 2, h + 1, kind);
                Image viewImg(w, h, 2);
                uint8_t table[256];
                // The table inverts the view: a view value v reads as 255 − v.
                for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
                for (int i = 0; i < 256; ++i)
                  src.m.palette[i] = kind == 0 ? (rng() & 0xFFFF) : (rng() | 0xFF000000u);
                for (int y = 0; y < h; ++y)
                  for (int x = 0; x < w; ++x) {
                    uint32_t cell = rng();
                    if (storage == 1) cell &= 7;
                    else if (storage == 2) {
                      // Alpha cells cycle by x + y through clear, opaque, 128 and a random value.
                      const uint32_t alphas[4] = {0, 255, 128, rng() & 0xFF};
                      const uint32_t a = alphas[(x + y) % 4];
                      cell = kind == 0 ? ((cell & 0xFFFF) | (a << 16)) : ((cell & 0xFFFFFF) | (a << 24));
                    } else {
                      cell = kind == 0 ? cell & 0xFFFF : cell | 0xFF000000u;
                      // Direct cells where (x + y) % 3 is 0 are the key; palette cells 0–7 meet
                      // key index 3 at random.
                      if ((x + y) % 3 == 0) cell = key;
                    }
                    src.Set(x, y, cell);
                    viewImg.Set(x, y, rng() & 0xFF);
                  }
                for (int y = 0; y < h + 1; ++y)
                  for (int x = 0; x < w + 2; ++x) dst.Set(x, y, kind == 0 ? (rng() & 0xFFFF) : (rng() | 0xFF000000u));
                MemImgUpdateTables(&src.m);
                std::vector<uint32_t> before;
                for (int y = 0; y < h + 1; ++y)
                  for (int x = 0; x < w + 2; ++x) before.push_back(dst.Get(x, y));
                MemImgDrawState st = State(dst.m, mode, p, bright ? 0x80C040u : 0xFFFFFFu);
                if (view) {
                  st.blendView = &viewImg.m;
                  st.blendTable = table;
                }
                // Per-pixel handling draws clipped by one column (the run table needs the whole image).
                const int ox = handling == 1 ? -1 : 1;
                // Transparency is off only for handling 0; handlings 1 and 2 differ only in where
                // the image lands.
                MemImgDraw(&dst.m, &src.m, ox, 1, handling == 0 ? 0 : 1, st);
                ref::Setup rs{kind, storage, mode, p, {255, 255, 255}, handling != 0, -1, key, src.m.palette};
                if (bright) {
                  rs.bright[0] = 0x80;
                  rs.bright[1] = 0xC0;
                  rs.bright[2] = 0x40;
                }
                for (int y = 0; y < h + 1; ++y)
                  for (int x = 0; x < w + 2; ++x) {
                    const uint32_t old = before[y * (w + 2) + x];
                    const int sx = x - ox, sy = y - 1;
                    uint32_t want = old;
                    if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                      // The model gets the table's entry for the view image's value under this
                      // pixel, or −1 when there is no view.
                      rs.view = view ? table[viewImg.Get(sx, sy)] : -1;
                      want = ref::Draw(rs, src.Get(sx, sy), old);
                    }
                    const uint32_t got = dst.Get(x, y);
                    if (got != want && ++failures < 20)
                      ADD_FAILURE() << "kind " << kind << " storage " << storage << " mode " << mode << " p " << p
                                    << " bright " << bright << " view " << view << " handling " << handling << " at "
                                    << x << "," << y << std::hex << " src " << src.Get(sx < 0 ? 0 : sx, sy < 0 ? 0 : sy)
                                    << " old " << old << " got " << got << " want " << want;
                  }
              }
  EXPECT_EQ(0, failures);
}

// Says which SIMD levels the span tests covered here, and which this build
// holds but the processor cannot run.
void NoteSpanLevels(const std::vector<const render::SpanSet*>& covered) {
  std::string ran, notRun;
  // Levels this build lacks come back null and are left out of both lists. A level present but not
  // in covered is named as not tested, because the processor cannot run it.
  for (const render::SpanSet* set : {render::Sse2Spans(), render::Avx2Spans(), render::Avx512Spans()}) {
    if (set == nullptr) continue;
    std::string& list = std::find(covered.begin(), covered.end(), set) != covered.end() ? ran : notRun;
    list += (list.empty() ? "" : ", ") + std::string(set->name);
  }
  testsupport::NoteForSummary("SIMD spans tested: " + (ran.empty() ? "none" : ran) +
                              (notRun.empty() ? "" : "; not tested, the processor lacks them: " + notRun));
}

// Memory whose last readable byte sits right before a page that cannot be
// touched: a span run ending there faults on any move past its end.
class FencedPage {
 public:
  // Two pages are mapped and the second is made inaccessible; fence() is its first byte. If mmap
  // fails, base_ stays null, ok() is false and the destructor unmaps nothing.
  FencedPage() : size_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* p = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    if (base_) mprotect(base_ + size_, size_, PROT_NONE);
  }
  ~FencedPage() {
    if (base_) munmap(base_, 2 * size_);
  }
  // Copying is deleted, so each mapping is unmapped by exactly one destructor.
  FencedPage(const FencedPage&) = delete;
  FencedPage& operator=(const FencedPage&) = delete;
  bool ok() const { return base_ != nullptr; }
  uint8_t* begin() const { return base_; }
  uint8_t* fence() const { return base_ + size_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  uint8_t* base_ = nullptr;
};

// Each case names one span and the kind, storage, mode, brightness and transparency the model must
// use to predict it. run casts the raw page pointers to the span's pixel types; alpha spans read
// 32-bit source cells for either destination kind.
struct SpanCase {
  const char* name;
  int kind, storage, mode;
  bool bright;  // red, green and blue at kSpanBright
  int trans;
  // Runs the span over n pixels.
  void (*run)(const render::SpanSet& v, void* d, const void* s, int n);
};

const int kSpanBright[3] = {0x80, 0xC0, 0x40};
const SpanCase kSpanCases[] = {
    {"add16", 0, 0, 2, false, 0,
     [](const render::SpanSet& v, void* d, const void* s, int n) { v.add16(static_cast<uint16_t*>(d), static_cast<const uint16_t*>(s), n); }},
    {"add32", 1, 0, 2, false, 0,
     [](const render::SpanSet& v, void* d, const void* s, int n) { v.add32(static_cast<uint32_t*>(d), static_cast<const uint32_t*>(s), n); }},
    {"bright16", 0, 0, 0, true, 0,
     [](const render::SpanSet& v, void* d, const void* s, int n) {
       v.bright16(static_cast<uint16_t*>(d), static_cast<const uint16_t*>(s), n, kSpanBright);
     }},
    {"bright32", 1, 0, 0, true, 0,
     [](const render::SpanSet& v, void* d, const void* s, int n) {
       v.bright32(static_cast<uint32_t*>(d), static_cast<const uint32_t*>(s), n, kSpanBright);
     }},
    {"alpha16", 0, 2, 0, false, 0,
     [](const render::SpanSet& v, void* d, const void* s, int n) { v.alpha16(static_cast<uint16_t*>(d), static_cast<const uint32_t*>(s), n); }},
    {"alpha32", 1, 2, 0, false, 0,
     [](const render::SpanSet& v, void* d, const void* s, int n) { v.alpha32(static_cast<uint32_t*>(d), static_cast<const uint32_t*>(s), n); }},
    {"keyedAlpha16", 0, 2, 0, false, 1,
     [](const render::SpanSet& v, void* d, const void* s, int n) {
       v.keyedAlpha16(static_cast<uint16_t*>(d), static_cast<const uint32_t*>(s), n);
     }},
    {"keyedAlpha32", 1, 2, 0, false, 1,
     [](const render::SpanSet& v, void* d, const void* s, int n) {
       v.keyedAlpha32(static_cast<uint32_t*>(d), static_cast<const uint32_t*>(s), n);
     }},
};

// Copies bytes (2 or 4) into the low end of a zeroed word; memcpy reads a pixel at any address
// without casting the pointer.
uint32_t LoadPixel(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  std::memcpy(&v, p, bytes);
  return v;
}

}  // namespace

// Every span of every level this processor runs, over runs of every length
// up to two registers of the widest level and a tail, each ending right at
// a page nothing may touch: a run reads and writes its own pixels only
// (a move past its end faults, a store before its start shows), and every
// pixel matches the reference model.
TEST(RendererSpans, RunsTouchOnlyTheirOwnPixels) {
  FencedPage dstPage, srcPage;
  ASSERT_TRUE(dstPage.ok() && srcPage.ok());
  std::mt19937 mt(11);
  for (const render::SpanSet* set : render::RunnableSpanSets())
    for (const SpanCase& c : kSpanCases) {
      // Alpha sources use 4-byte cells for either kind, and every other source has the
      // destination's width.
      const int dstBytes = c.kind == 0 ? 2 : 4, srcBytes = c.storage == 2 ? 4 : dstBytes;
      // The model draws at parameter 255 with no key or palette, with brightness and transparency
      // as the case says.
      ref::Setup rs{c.kind, c.storage, c.mode, 255, {255, 255, 255}, c.trans, -1, 0, nullptr};
      if (c.bright) std::copy(kSpanBright, kSpanBright + 3, rs.bright);
      int failures = 0;
      for (int n = 0; n <= 70; ++n) {
        // Both pages are refilled at random for every length, so a stray write is unlikely to
        // leave a byte unchanged by chance.
        for (size_t i = 0; i < dstPage.size(); ++i) dstPage.begin()[i] = static_cast<uint8_t>(mt());
        for (size_t i = 0; i < srcPage.size(); ++i) srcPage.begin()[i] = static_cast<uint8_t>(mt());
        const std::vector<uint8_t> before(dstPage.begin(), dstPage.fence());
        // Each run is placed to end exactly at the fence. For n = 3 with 4-byte pixels, d starts
        // 12 bytes before it; n = 0 starts at the fence and must touch nothing.
        uint8_t* d = dstPage.fence() - n * dstBytes;
        const uint8_t* s = srcPage.fence() - n * srcBytes;
        c.run(*set, d, s, n);
        // Every byte before the run must match the copy, and bytes after it cannot be written at
        // all.
        for (size_t i = 0; i < dstPage.size() - static_cast<size_t>(n) * dstBytes; ++i)
          if (dstPage.begin()[i] != before[i] && ++failures < 10)
            ADD_FAILURE() << set->name << " " << c.name << " length " << n << " changed a byte " << (dstPage.size() - i)
                          << " before the end";
        for (int x = 0; x < n; ++x) {
          // at is d's offset within the page plus x pixels, so before[at] is the destination pixel
          // the span read.
          const size_t at = dstPage.size() - static_cast<size_t>(n - x) * dstBytes;
          const uint32_t want = ref::Draw(rs, LoadPixel(s + x * srcBytes, srcBytes), LoadPixel(&before[at], dstBytes));
          const uint32_t got = LoadPixel(d + x * dstBytes, dstBytes);
          if (got != want && ++failures < 10)
            ADD_FAILURE() << set->name << " " << c.name << " length " << n << " at " << x << std::hex << " got " << got
                          << " want " << want;
        }
      }
      EXPECT_EQ(0, failures) << set->name << " " << c.name;
    }
}

// Alpha images whose rows mix long and short runs of every class (lengths
// around each point where a draw treats a run differently), drawn with the
// run table at every level, whole and clipped on each side: every pixel as
// the model says.
TEST(RendererSpans, RowsOfLongAndShortRunsMatchThePerPixelModel) {
  std::mt19937 mt(3);
  const int w = 200, h = 12;
  // The lengths sit on both sides of 16, 32 and 64, besides 1, 2, 5 and 80.
  const int lengths[] = {1, 2, 5, 15, 16, 17, 31, 32, 33, 63, 64, 65, 80};
  const int places[][2] = {{0, 0}, {-7, -3}, {5, 2}};
  for (const render::SpanSet* set : render::RunnableSpanSets()) {
    render::UseSpansForTesting(set);
    int failures = 0;
    for (int kind = 0; kind < 2; ++kind)
      for (const auto& at : places) {
        const int ox = at[0], oy = at[1];
        Image src(w, h, kind, 0, 0, 1, 1), dst(w, h, kind);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w;) {
            // Every third row has short runs only: the table draws it as one stretch.
            const int n = lengths[mt() % (y % 3 == 1 ? 4 : std::size(lengths))];
            const uint32_t alphaClass = y == 4 ? 0 : mt() % 3;  // row 4 shows nothing
            for (int i = 0; i < n && x < w; ++i, ++x) {
              const uint32_t v = static_cast<uint32_t>(mt());
              // Partial alpha runs from 1 to 254, never 0 or 255, so the three classes stay apart.
              const uint32_t a = alphaClass == 0 ? 0 : alphaClass == 1 ? 255 : 1 + (v >> 24) % 254;
              src.Set(x, y, kind == 0 ? ((v & 0xFFFF) | (a << 16)) : ((v & 0xFFFFFF) | (a << 24)));
              dst.Set(x, y, static_cast<uint32_t>(mt()) & (kind == 0 ? 0xFFFFu : 0xFFFFFFFFu));
            }
          }
        MemImgUpdateTables(&src.m);
        std::vector<uint32_t> before;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) before.push_back(dst.Get(x, y));
        // The image is drawn with transparency on, so the run table is used. The destination is
        // the same size as the source, so (−7, −3) cuts the left and top and (5, 2) cuts the right
        // and bottom.
        MemImgDraw(&dst.m, &src.m, ox, oy, 1, State(dst.m, 0, 255));
        const ref::Setup rs{kind, 2, 0, 255, {255, 255, 255}, 1, -1, 0, nullptr};
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const uint32_t old = before[y * w + x];
            const int sx = x - ox, sy = y - oy;
            const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
            const uint32_t want = inside ? ref::Draw(rs, src.Get(sx, sy), old) : old;
            if (dst.Get(x, y) != want && ++failures < 20)
              ADD_FAILURE() << set->name << " kind " << kind << " drawn at " << ox << "," << oy << " pixel " << x << ","
                            << y << std::hex << " got " << dst.Get(x, y) << " want " << want;
          }
      }
    EXPECT_EQ(0, failures) << set->name;
  }
  render::UseSpansForTesting(nullptr);
}

// The SIMD spans of every level this processor runs, over widths that leave
// every possible tail, each pixel checked against the reference model; and
// a copy large enough to be streamed, started off the alignment.
TEST(RendererSpans, EveryLevelMatchesThePerPixelModel) {
  const std::vector<const render::SpanSet*> sets = render::RunnableSpanSets();
#if defined(__x86_64__)
  // On x86-64 the list must not be empty. The AVX2 and AVX-512 levels must appear exactly when the
  // processor reports their features, and AVX-512 needs both F and BW.
  ASSERT_FALSE(sets.empty());
  auto has = [&sets](const render::SpanSet* set) { return std::find(sets.begin(), sets.end(), set) != sets.end(); };
  EXPECT_EQ(__builtin_cpu_supports("avx2") != 0, has(render::Avx2Spans()));
  EXPECT_EQ(__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"), has(render::Avx512Spans()));
  // Unforced, the draws use the highest level the processor runs.
  EXPECT_STREQ(sets.back()->name, render::ActiveSpans()->name);
#endif
  struct Case {
    const char* name;
    int storage, mode, p;
    uint32_t brightness;
  } cases[] = {{"additive", 0, 2, 255, 0xFFFFFF},
               {"colour modulation", 0, 0, 255, 0x80C040},
               {"alpha channel", 2, 0, 255, 0xFFFFFF}};
  std::mt19937 mt(5);
  for (const render::SpanSet* set : sets) {
    render::UseSpansForTesting(set);
    int failures = 0;
    for (const Case& c : cases)
      for (int kind = 0; kind < 2; ++kind)
        for (int w : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64, 67})
          for (int handling = 0; handling < 3; ++handling) {  // none, run table, each pixel tested
            Image src(w, 2, kind, 0, 0, c.storage == 2, 1), dst(w, 2, kind);
            for (int y = 0; y < 2; ++y)
              for (int x = 0; x < w; ++x) {
                // Alpha cycles by x + y through clear, opaque, 128 and the random top byte. It is
                // used only for alpha storage; other sources keep a random opaque 32-bit or plain
                // 16-bit pixel.
                const uint32_t v = static_cast<uint32_t>(mt()), alphas[4] = {0, 255, 128, v >> 24};
                const uint32_t a = alphas[(x + y) % 4];
                uint32_t cell = kind == 0 ? v & 0xFFFF : v | 0xFF000000u;
                if (c.storage == 2) cell = kind == 0 ? ((v & 0xFFFF) | (a << 16)) : ((v & 0xFFFFFF) | (a << 24));
                src.Set(x, y, cell);
                dst.Set(x, y, static_cast<uint32_t>(mt()) & (kind == 0 ? 0xFFFFu : 0xFFFFFFFFu));
              }
            MemImgUpdateTables(&src.m);
            // Handling 2 builds the tables and then drops them, so its draw with transparency on
            // must test each pixel; handling 0 draws with transparency off.
            if (handling == 2) MemImgDropTables(&src.m);
            const int trans = handling > 0;
            std::vector<uint32_t> before;
            for (int y = 0; y < 2; ++y)
              for (int x = 0; x < w; ++x) before.push_back(dst.Get(x, y));
            MemImgDraw(&dst.m, &src.m, 0, 0, trans, State(dst.m, c.mode, c.p, c.brightness));
            const int b[3] = {static_cast<int>(c.brightness >> 16 & 0xFF), static_cast<int>(c.brightness >> 8 & 0xFF),
                              static_cast<int>(c.brightness & 0xFF)};
            ref::Setup rs{kind, c.storage, c.mode, c.p, {b[0], b[1], b[2]}, trans, -1, 0, nullptr};
            for (int y = 0; y < 2; ++y)
              for (int x = 0; x < w; ++x) {
                const uint32_t want = ref::Draw(rs, src.Get(x, y), before[y * w + x]);
                if (dst.Get(x, y) != want && ++failures < 20)
                  ADD_FAILURE() << set->name << " " << c.name << " kind " << kind << " width " << w << " handling "
                                << handling << " at " << x << "," << y << std::hex << " got " << dst.Get(x, y)
                                << " want " << want;
              }
          }
    // 1027 x 300 x 4 bytes is past the streaming size; one column off the
    // left edge starts every row off the alignment.
    Image big(1027, 300, 1), out(1026, 300, 1);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 1027; ++x) big.Set(x, y, static_cast<uint32_t>(mt()));
    // Drawn one column to the left, output pixel x takes big's pixel x + 1, so the 1026-wide
    // output holds exactly big's columns 1 to 1026.
    MemImgDraw(&out.m, &big.m, -1, 0, 0, State(out.m, 0, 255));
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 1026; ++x)
        if (out.Get(x, y) != big.Get(x + 1, y) && ++failures < 20)
          ADD_FAILURE() << set->name << " large copy at " << x << "," << y;
    // Rows that lie end to end in both pictures are copied as one block:
    // drawn five rows up, it starts at the source's sixth row and leaves the
    // last five rows of the destination as they were.
    for (int kind : {0, 1}) {
      // Both kinds have 4096-byte rows: 1024 × 4 and 2048 × 2. The ASSERT confirms that rows
      // follow each other without padding, which the block copy needs.
      const int w = kind == 1 ? 1024 : 2048;
      const uint32_t mask = kind == 1 ? 0xFFFFFFFFu : 0xFFFFu;
      Image whole(w, 300, kind), into(w, 300, kind);
      ASSERT_EQ(MemImgRow(&whole.m, 1) - MemImgRow(&whole.m, 0), w * (kind == 1 ? 4 : 2)) << "rows end to end";
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < w; ++x) {
          whole.Set(x, y, static_cast<uint32_t>(mt()) & mask);
          into.Set(x, y, static_cast<uint32_t>(x + y) & mask);
        }
      MemImgDraw(&into.m, &whole.m, 0, -5, 0, State(into.m, 0, 255));
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < w; ++x) {
          // The destination's fill, x + y masked to the kind, differs from the random source, so a
          // block copy that ran past 295 rows would show.
          const uint32_t want = y < 295 ? whole.Get(x, y + 5) : static_cast<uint32_t>(x + y) & mask;
          if (into.Get(x, y) != want && ++failures < 20)
            ADD_FAILURE() << set->name << " block copy, kind " << kind << ", at " << x << "," << y;
        }
    }
    // failures totals this level's per-pixel span checks, the large copy and both block copies.
    EXPECT_EQ(0, failures) << set->name;
  }
  render::UseSpansForTesting(nullptr);
  // After the forcing ends, the summary notes which levels were covered and which the processor
  // could not run.
  NoteSpanLevels(sets);
}
