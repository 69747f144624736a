// The operations that take no lock: they touch no shared library state.
#include <cstring>

#include "core/failure.h"
#include "gamelib/gamelib.h"
#include "graphics/color.h"

// With a null out nothing is built, and 0 is returned either way.
int MakeColorFormat(ColorFormat* out, int bits, unsigned int redMask, unsigned int greenMask,
                    unsigned int blueMask, unsigned int alphaMask) {
  if (out) *out = gamelib::BuildColorFormat(bits, redMask, greenMask, blueMask, alphaMask);
  return 0;
}

int MakePixelFormatRecord(PixelFormatRecord* out, int bits, unsigned int redMask,
                          unsigned int greenMask, unsigned int blueMask, unsigned int alphaMask) {
  // A null out is ignored. The memset leaves every field not set below at zero.
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  out->Size = 32;
  out->Flags = 0x40;
  out->RGBBitCount = static_cast<uint32_t>(bits);
  out->RedMask = redMask;
  out->GreenMask = greenMask;
  out->BlueMask = blueMask;
  out->AlphaMask = alphaMask;
  return 0;
}

// Fails silently on a null argument, returning 0. An inverted rectangle first becomes empty, then
// each edge is clamped into bounds. Example: left 10, right 5 with bounds 0 to 8 gives right 10,
// then right 8 and left 8, an empty rectangle at x 8.
int ClipRect(LibRect* r, const LibRect* bounds) {
  if (!r || !bounds) return 0;
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
  auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
  r->bottom = clamp(r->bottom, bounds->top, bounds->bottom);
  r->top = clamp(r->top, bounds->top, bounds->bottom);
  r->right = clamp(r->right, bounds->left, bounds->right);
  r->left = clamp(r->left, bounds->left, bounds->right);
  return 0;
}

const char* GetLastErrorText() { return gamelib::LastFailureText(); }
