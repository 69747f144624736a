// Spans with explicit SIMD code, one set per instruction-set level: each
// level is its own translation unit compiled for that level, and the draws
// use the best set the processor runs, chosen once. Every span computes
// exactly what the per-pixel formulas of pixel_ops.h compute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gamelib::render {

struct SpanSet {
  const char* name;
  // Mode 2 at parameter 255: each channel d + s, saturated.
  void (*add16)(uint16_t* d, const uint16_t* s, int n);
  void (*add32)(uint32_t* d, const uint32_t* s, int n);
  // Copy with brightness: each channel s x bright / 255 (red, green, blue).
  void (*bright16)(uint16_t* d, const uint16_t* s, int n, const int bright[3]);
  void (*bright32)(uint32_t* d, const uint32_t* s, int n, const int bright[3]);
  // The copy of alpha-channel cells: d + (s - d) a / 256 per channel
  // (32-bit: (d (256 - a) + s a) / 256), rounded down.
  void (*alpha16)(uint16_t* d, const uint32_t* s, int n);
  void (*alpha32)(uint32_t* d, const uint32_t* s, int n);
  // The same cells under the per-pixel transparency rule: alpha 0 leaves
  // the pixel, 255 writes the colour, the others mix as above.
  void (*keyedAlpha16)(uint16_t* d, const uint32_t* s, int n);
  void (*keyedAlpha32)(uint32_t* d, const uint32_t* s, int n);
  // Rows of large copies, written past the caches (non-temporal stores);
  // StreamEnd orders them before anything written after it. (Large fills
  // measured faster with plain stores.)
  void (*streamCopy)(void* d, const void* s, size_t bytes);
};

// Ends a run of stream writes.
void StreamEnd();

// Copies whose destination covers at least this many bytes stream their
// writes: they would push everything else out of the caches anyway.
constexpr size_t kStreamBytes = size_t{1} << 20;

// The sets this build holds (null where the compiler cannot make one).
const SpanSet* Sse2Spans();
const SpanSet* Avx2Spans();
const SpanSet* Avx512Spans();

// Every set this processor runs, lowest level first.
std::vector<const SpanSet*> RunnableSpanSets();

// The set the draws use: the best one runnable, unless a test chose
// another; null where there is no set at all (the plain loops run then).
const SpanSet* ActiveSpans();
void UseSpansForTesting(const SpanSet* set);

}  // namespace gamelib::render
