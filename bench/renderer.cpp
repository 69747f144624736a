// The software renderer against SDL2's own blitter on the same work, plus
// memcpy of the same bytes. Prints megapixels per second and the ratio to SDL2.
#include <SDL.h>
#include <SDL2_rotozoom.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/memimg.h"
#include "table_reporter.h"
#include "graphics/memimg/spans.h"

using namespace gamelib;

namespace {

enum Operation {
  kCopy, kKeyed, kConstAlpha, kAlphaChannel, kAdd, kModulate, kScaled, kFill, kKeyedClipped, kRotated, kRotozoom,
  kRotozoomScaled, kOps
};
const char* const kOpNames[kOps] = {"opaque copy", "colour-keyed copy", "alpha 77/255", "alpha channel",
                                    "additive",    "colour modulation", "scaled x2",    "fill",
                                    "colour-keyed clipped", "rotated 30 (CopyEx)", "rotated 30 (gfx)",
                                    "rot 30 x1.5 (gfx)"};
// The rotated draws turn the whole image about its centre onto a destination
// of the same size: ours against SDL2's software RenderCopyEx and against
// SDL2_gfx's rotozoom followed by a blit (the nearest SDL2 has).
constexpr double kDegrees = 30.0;
// The scaled rotation steps its source positions by a fraction of a pixel.
constexpr double kZoom = 1.5;

uint32_t Pattern(int x, int y) { return static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)); }
// Sprite-like: blocks of 16 keyed pixels between opaque ones.
bool Keyed(int x, int y) { return ((x / 16) + (y / 8)) % 2 == 0; }
// The keyed copy drawn one column off the left edge: clipped, so the run
// table is not used on our side (SDL2 clips its RLE runs).
bool KeyedOp(int op) { return op == kKeyed || op == kKeyedClipped; }

struct Setup {
  int op, size, bits;
  int W() const { return size; }
  int H() const { return size == 320 ? 240 : size; }
};

struct Ours {
  MEMIMG dst{}, src{};
  MemImgDrawState st;
  explicit Ours(const Setup& s) {
    const int kind = s.bits == 32 ? MEMIMG_32BIT : MEMIMG_16BIT;
    const uint32_t key = s.bits == 32 ? 0xFFFF00FFu : 0xF81Fu;
    const bool alpha = s.op == kAlphaChannel;
    const int sw = s.op == kScaled ? s.W() / 2 : s.W(), sh = s.op == kScaled ? s.H() / 2 : s.H();
    MemImgCreate(&dst, s.W(), s.H(), kind, 0, 0, 0, 0);
    MemImgCreate(&src, sw, sh, kind, key, 0, alpha, 1);
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        uint32_t v = Pattern(x, y);
        if (alpha) v = s.bits == 32 ? v : ((v & 0xFFFF) | (v & 0xFF0000));
        else if (KeyedOp(s.op) && Keyed(x, y)) v = key;
        else v = s.bits == 32 ? (v | 0xFF000000u) : (v & 0xFFFF);
        if (s.bits == 32 || alpha) reinterpret_cast<uint32_t*>(MemImgRow(&src, y))[x] = v;
        else reinterpret_cast<uint16_t*>(MemImgRow(&src, y))[x] = static_cast<uint16_t>(v);
      }
    MemImgUpdateTables(&src);
    st.area = LibRect{0, 0, s.W(), s.H()};
    if (s.op == kConstAlpha) st.blendMode = 1, st.blendParam = 77;
    if (s.op == kAdd) st.blendMode = 2, st.blendParam = 255;
    if (s.op == kModulate) st.brightness = 0x80C040;
  }
  ~Ours() {
    MemImgFree(&dst);
    MemImgFree(&src);
  }
  void Run(const Setup& s) {
    switch (s.op) {
      case kKeyed: MemImgDraw(&dst, &src, 0, 0, 1, st); break;
      case kKeyedClipped: MemImgDraw(&dst, &src, -1, 0, 1, st); break;
      case kScaled: MemImgDrawScaled(&dst, &src, LibRect{0, 0, s.W(), s.H()}, 0, st); break;
      case kFill: MemImgFill(&dst, nullptr, s.bits == 32 ? 0xFF336699u : 0x3399u, st); break;
      case kRotated:
      case kRotozoom:
        MemImgDrawRotated(&dst, &src, s.W() / 2, s.H() / 2, kDegrees * M_PI / 180.0, 1.0, 0, 0, st);
        break;
      case kRotozoomScaled:
        MemImgDrawRotated(&dst, &src, s.W() / 2, s.H() / 2, kDegrees * M_PI / 180.0, kZoom, 0, 0, st);
        break;
      default: MemImgDraw(&dst, &src, 0, 0, 0, st); break;
    }
  }
};

// Our 16-bit alpha cell (5:6:5 colour, alpha in bits 16-23) as the ARGB8888
// pixel SDL2 reads: the same picture, so both sides blend the same colours
// at the same alphas and write the same 16-bit destination.
uint32_t AsArgb(uint32_t cell) {
  const uint32_t r = (cell >> 11) & 31, g = (cell >> 5) & 63, b = cell & 31;
  return (cell >> 16 & 0xFF) << 24 | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

struct Sdl {
  SDL_Surface *dst = nullptr, *src = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  explicit Sdl(const Setup& s) {
    const Uint32 format = s.bits == 32 ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888) : static_cast<Uint32>(SDL_PIXELFORMAT_RGB565);
    const int sw = s.op == kScaled ? s.W() / 2 : s.W(), sh = s.op == kScaled ? s.H() / 2 : s.H();
    dst = SDL_CreateRGBSurfaceWithFormat(0, s.W(), s.H(), s.bits, format);
    const bool alpha = s.op == kAlphaChannel;
    src = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, alpha ? 32 : s.bits, alpha ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : format);
    const uint32_t key = s.bits == 32 ? 0xFFFF00FFu : 0xF81Fu;
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        uint32_t v = Pattern(x, y);
        if (alpha && s.bits == 16) v = AsArgb((v & 0xFFFF) | (v & 0xFF0000));
        // RGB888 has no alpha: its colour key is the low 24 bits, with the
        // padding byte clear as SDL compares whole pixels.
        if (KeyedOp(s.op) && Keyed(x, y)) v = key & (s.bits == 32 ? 0xFFFFFFu : 0xFFFFu);
        uint8_t* row = static_cast<uint8_t*>(src->pixels) + y * src->pitch;
        if (alpha || s.bits == 32) reinterpret_cast<uint32_t*>(row)[x] = v;
        else reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
      }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    if (KeyedOp(s.op)) {
      SDL_SetColorKey(src, SDL_TRUE, key & (s.bits == 32 ? 0xFFFFFFu : 0xFFFFu));
      SDL_SetSurfaceRLE(src, 1);
    }
    if (s.op == kConstAlpha) {
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceAlphaMod(src, 77);
    }
    if (alpha) SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    if (s.op == kAdd) SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_ADD);
    if (s.op == kModulate) SDL_SetSurfaceColorMod(src, 0x80, 0xC0, 0x40);
    if (s.op == kRotated) {
      renderer = SDL_CreateSoftwareRenderer(dst);
      texture = SDL_CreateTextureFromSurface(renderer, src);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
  }
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
  }
  void Run(const Setup& s) {
    if (s.op == kFill) {
      SDL_FillRect(dst, nullptr, s.bits == 32 ? 0x336699u : 0x3399u);
    } else if (s.op == kScaled) {
      SDL_Rect r{0, 0, s.W(), s.H()};
      SDL_BlitScaled(src, nullptr, dst, &r);
    } else if (s.op == kRotated) {
      const SDL_Rect r{0, 0, s.W(), s.H()};
      SDL_RenderCopyEx(renderer, texture, nullptr, &r, kDegrees, nullptr, SDL_FLIP_NONE);
      SDL_RenderFlush(renderer);
    } else if (s.op == kRotozoom || s.op == kRotozoomScaled) {
      // rotozoom turns counter-clockwise for positive angles.
      SDL_Surface* turned = rotozoomSurface(src, -kDegrees, s.op == kRotozoom ? 1.0 : kZoom, SMOOTHING_OFF);
      SDL_Rect at{(s.W() - turned->w) / 2, (s.H() - turned->h) / 2, 0, 0};
      SDL_BlitSurface(turned, nullptr, dst, &at);
      SDL_FreeSurface(turned);
    } else if (s.op == kKeyedClipped) {
      SDL_Rect r{-1, 0, 0, 0};
      SDL_BlitSurface(src, nullptr, dst, &r);
    } else {
      SDL_BlitSurface(src, nullptr, dst, nullptr);
    }
  }
};

// The copies must leave the same picture on both sides (the padding byte of
// 32-bit pixels aside), or the two would not be doing the same work.
bool SamePicture(const Setup& s) {
  Ours ours(s);
  Sdl sdl(s);
  ours.Run(s);
  sdl.Run(s);
  for (int y = 0; y < s.H(); ++y)
    for (int x = 0; x < s.W(); ++x) {
      const uint8_t* a = MemImgRow(&ours.dst, y);
      const uint8_t* b = static_cast<const uint8_t*>(sdl.dst->pixels) + y * sdl.dst->pitch;
      const uint32_t va = s.bits == 32 ? reinterpret_cast<const uint32_t*>(a)[x] & 0xFFFFFFu : reinterpret_cast<const uint16_t*>(a)[x];
      const uint32_t vb = s.bits == 32 ? reinterpret_cast<const uint32_t*>(b)[x] & 0xFFFFFFu : reinterpret_cast<const uint16_t*>(b)[x];
      if (va != vb) {
        std::fprintf(stderr, "%s %dx%d %d bits: ours %x, SDL2 %x at %d,%d\n", kOpNames[s.op], s.W(), s.H(), s.bits, va, vb,
                     x, y);
        return false;
      }
    }
  return true;
}

template <typename Impl>
void Bench(benchmark::State& state, Setup s) {
  Impl impl(s);
  for (auto _ : state) {
    impl.Run(s);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.W() * s.H());
}

void Memcpy(benchmark::State& state, Setup s) {
  const size_t bytes = static_cast<size_t>(s.W()) * s.H() * (s.bits / 8);
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.W() * s.H());
}

std::string Name(const char* impl, const Setup& s) {
  return std::string(impl) + "/" + std::to_string(s.op) + "/" + std::to_string(s.W()) + "x" + std::to_string(s.H()) +
         "/" + std::to_string(s.bits);
}

// --spans=NAME draws with that level's SIMD spans instead of the best one.
void ChooseSpans(int* argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--spans=", 0) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    for (const render::SpanSet* set : render::RunnableSpanSets())
      if (arg.substr(8) == set->name) render::UseSpansForTesting(set);
  }
  *argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  ChooseSpans(&argc, argv);
  std::vector<Setup> setups;
  for (int size : {320, 1024})
    for (int bits : {16, 32})
      for (int op = 0; op < kOps; ++op) setups.push_back(Setup{op, size, bits});
  for (const Setup& s : setups)
    if ((s.op == kCopy || KeyedOp(s.op)) && !SamePicture(s)) return 1;
  for (const Setup& s : setups) {
    benchmark::RegisterBenchmark(Name("ours", s).c_str(), Bench<Ours>, s)->MinTime(0.1);
    benchmark::RegisterBenchmark(Name("sdl", s).c_str(), Bench<Sdl>, s)->MinTime(0.1);
    if (s.op == kCopy) benchmark::RegisterBenchmark(Name("memcpy", s).c_str(), Memcpy, s)->MinTime(0.1);
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-20s %-10s %4s %12s %12s %8s %12s\n", "operation", "size", "bits", "ours Mpx/s", "SDL2 Mpx/s",
              "ratio", "memcpy");
  for (const Setup& s : setups) {
    const double ours = reporter.rate[Name("ours", s)], sdl = reporter.rate[Name("sdl", s)];
    const double mem = reporter.rate[Name("memcpy", Setup{kCopy, s.size, s.bits})];
    std::printf("%-20s %4dx%-5d %4d %12.1f %12.1f %8.2f %12.1f\n", kOpNames[s.op], s.W(), s.H(), s.bits, ours, sdl,
                sdl > 0 ? ours / sdl : 0.0, mem);
  }
  benchmark::Shutdown();
  return 0;
}
