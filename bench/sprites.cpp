// Sprites: N copies of one 32 x 32 picture with soft edges (an alpha channel
// falling off over its outer ring), each moving on its own course; every
// frame the screen is cleared, the N sprites drawn and the picture presented,
// with no wait for the vertical blank. The library (DrawImage onto its back
// buffer, PresentScreen) against SDL2's software renderer (SDL_RenderCopy,
// batched, logical size the screen's, frame buffer acceleration off), in the
// same process, headless. Prints the CPU per frame of each (the whole
// process, every thread) and their ratio.
//
// 32 bits: SDL2 draws into its window's surface. 16 bits: the library takes
// a full-screen 5:6:5 mode and shows it at the largest whole-number scale;
// SDL2's renderer draws into a 5:6:5 surface, which each present shows on a
// full-screen window the same way.
//
// The "1x1" cells draw a one-pixel picture 10,000 times a frame: the cost of
// a draw call itself.
//
// Before timing anything the program checks that both sides draw the same
// frames, and refuses to run otherwise: each side's picture must be, pixel for
// pixel, the same sprites at the same places composited over black with its
// own rounding of a translucent pixel (the library (d (256 - a) + s a) / 256;
// SDL2 2.26 s a / 256 + d (255 - a) / 256, and at 16 bits a blend at five
// bits of alpha). The two agree wherever a sprite's pixel is opaque or lies
// on black; the line printed for each check says in how many pixels the
// rounding parts them.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gamelib/gamelib.h"
#include "table_reporter.h"

namespace {

constexpr int kSprite = 32;
constexpr const char* kTitle = "bench_sprites library";

struct Cell {
  int count;   // sprites a frame
  int width;   // screen
  int height;
  int bits;
  int size;    // the sprite's side in pixels
  std::string Name(const char* side) const {
    return std::string(side) + "/" + std::to_string(size) + "px/" + std::to_string(count) + "/" +
           std::to_string(width) + "x" + std::to_string(height) + "/" + std::to_string(bits);
  }
};

// The sprite as 0xAARRGGBB: colours by position; opaque within 9 pixels of
// the centre, fading to nothing at 16 (the one-pixel sprite: half covering).
std::vector<uint32_t> SpritePixels(int size) {
  std::vector<uint32_t> p(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint32_t r = static_cast<uint32_t>(64 + 6 * x) & 0xFF, g = static_cast<uint32_t>(64 + 6 * y) & 0xFF;
      const uint32_t b = static_cast<uint32_t>(255 - 4 * (x + y)) & 0xFF;
      uint32_t a = 128;
      if (size > 1) {
        const double d = std::hypot(x - (size - 1) / 2.0, y - (size - 1) / 2.0);
        a = d <= 9 ? 255 : d >= 16 ? 0 : static_cast<uint32_t>(255 * (16 - d) / 7);
      }
      p[static_cast<size_t>(y) * size + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

// An uncompressed top-down 32-bit TGA with 8 alpha bits.
bool WriteTga(const std::string& path, const std::vector<uint32_t>& pixels, int size) {
  uint8_t header[18] = {};
  header[2] = 2;
  header[12] = static_cast<uint8_t>(size), header[13] = static_cast<uint8_t>(size >> 8);
  header[14] = static_cast<uint8_t>(size), header[15] = static_cast<uint8_t>(size >> 8);
  header[16] = 32;
  header[17] = 0x28;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(header, sizeof header, 1, f) == 1;
  for (uint32_t v : pixels) {
    const uint8_t bgra[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                             static_cast<uint8_t>(v >> 24)};
    ok = ok && std::fwrite(bgra, 4, 1, f) == 1;
  }
  return std::fclose(f) == 0 && ok;
}

// Where each sprite is and where it goes: the same courses on both sides,
// bouncing off the screen's edges.
struct Mover {
  int x, y, dx, dy;
};

std::vector<Mover> Movers(const Cell& c) {
  std::vector<Mover> m(static_cast<size_t>(c.count));
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (Mover& v : m) {
    v.x = next(c.width - c.size + 1);
    v.y = next(c.height - c.size + 1);
    v.dx = next(7) - 3;
    v.dy = next(7) - 3;
    if (v.dx == 0 && v.dy == 0) v.dx = 1;
  }
  return m;
}

void Move(const Cell& c, std::vector<Mover>& movers) {
  for (Mover& m : movers) {
    m.x += m.dx;
    m.y += m.dy;
    if (m.x < 0 || m.x > c.width - c.size) m.dx = -m.dx, m.x += 2 * m.dx;
    if (m.y < 0 || m.y > c.height - c.size) m.dy = -m.dy, m.y += 2 * m.dy;
  }
}

// Where a window shows a picture: at the largest whole-number scale that
// fits, centred.
struct Placement {
  int x, y, scale;
};
Placement Place(const Cell& c, const SDL_Surface* screen) {
  const int scale = std::min(screen->w / c.width, screen->h / c.height);
  return {(screen->w - scale * c.width) / 2, (screen->h - scale * c.height) / 2, scale};
}

// The picture a 32-bit surface shows at a placement, as 0xRRGGBB (5:6:5
// bits only at 16 bits).
std::vector<uint32_t> Shown(const Cell& c, const SDL_Surface* s, const Placement& at) {
  std::vector<uint32_t> p(static_cast<size_t>(c.width) * c.height);
  const uint32_t mask = c.bits == 16 ? 0xF8FCF8u : 0xFFFFFFu;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(at.y + y * at.scale) * s->pitch;
      p[static_cast<size_t>(y) * c.width + x] = reinterpret_cast<const uint32_t*>(row)[at.x + x * at.scale] & mask;
    }
  return p;
}

// ---- the pictures ----

uint32_t To565(uint32_t argb) { return (argb >> 8 & 0xF800) | (argb >> 5 & 0x7E0) | (argb >> 3 & 0x1F); }
uint32_t Widen565(uint32_t v) { return (v >> 11) << 19 | (v >> 5 & 63) << 10 | (v & 31) << 3; }

// A sprite pixel of alpha a (1 to 254) over d, as the library blends it.
uint32_t LibraryBlend(uint32_t argb, uint32_t d, int bits) {
  const uint32_t a = argb >> 24;
  uint32_t out = 0;
  if (bits == 32) {
    for (int shift : {0, 8, 16})
      out |= ((((d >> shift) & 0xFF) * (256 - a) + ((argb >> shift) & 0xFF) * a) >> 8) << shift;
    return out;
  }
  const uint32_t s = To565(argb);
  for (auto [shift, mask] : {std::pair{11, 31}, {5, 63}, {0, 31}}) {
    const int df = static_cast<int>(d >> shift) & mask, sf = static_cast<int>(s >> shift) & mask;
    out |= static_cast<uint32_t>(df + (((sf - df) * static_cast<int>(a)) >> 8)) << shift;
  }
  return out;
}

// The same as SDL2 2.26 blends it: each product rounded down on its own; at
// 16 bits the alpha cut to five bits (0 leaves the pixel, 31 is opaque) and
// the three fields blended at once in one 32-bit word.
uint32_t SdlBlend(uint32_t argb, uint32_t d, int bits) {
  const uint32_t a = argb >> 24;
  if (bits == 32) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
      out |= ((((argb >> shift) & 0xFF) * a >> 8) + (((d >> shift) & 0xFF) * (255 - a) >> 8)) << shift;
    return out;
  }
  const uint32_t a5 = a >> 3;
  if (a5 == 0) return d;
  if (a5 == 31) return To565(argb);
  const uint32_t s = ((argb & 0xFC00) << 11) + (argb >> 8 & 0xF800) + (argb >> 3 & 0x1F);
  uint32_t w = (d | d << 16) & 0x07E0F81F;
  w = (w + ((s - w) * a5 >> 5)) & 0x07E0F81F;
  return (w | w >> 16) & 0xFFFF;
}

// The sprites at these places drawn in order over black, as 0xRRGGBB (at 16
// bits the 5:6:5 bits of it), with the given blend of translucent pixels.
std::vector<uint32_t> Composite(const Cell& c, const std::vector<Mover>& at, uint32_t (*blend)(uint32_t, uint32_t, int)) {
  std::vector<uint32_t> picture(static_cast<size_t>(c.width) * c.height, 0);
  const std::vector<uint32_t> sprite = SpritePixels(c.size);
  for (const Mover& m : at)
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) {
        const uint32_t argb = sprite[static_cast<size_t>(y) * c.size + x], a = argb >> 24;
        uint32_t& d = picture[static_cast<size_t>(m.y + y) * c.width + m.x + x];
        if (a == 255) d = c.bits == 32 ? argb & 0xFFFFFF : To565(argb);
        else if (a > 0) d = blend(argb, d, c.bits);
      }
  if (c.bits == 16)
    for (uint32_t& v : picture) v = Widen565(v);
  return picture;
}

// ---- the library ----

std::string g_folder;

struct Library {
  Cell cell;
  int sprite = -1;
  std::vector<Mover> movers;
  // Each cell sets its own mode (which deletes every graph) and loads the sprite.
  explicit Library(const Cell& c) : cell(c), movers(Movers(c)) {
    ChangeWindowMode(c.bits == 32);
    SetScreenMode(c.width, c.height, c.bits, 0);
    SetVSyncWait(0);
    SetDrawTarget(DRAW_TARGET_BACK);
    sprite = LoadImageFile((g_folder + "/sprite" + std::to_string(c.size) + ".tga").c_str());
  }
  bool Ready() const {
    return sprite >= 0 && GetScreenPixelFormat()->RGBBitCount == static_cast<uint32_t>(cell.bits);
  }
  void Frame() {
    ProcessMessage();
    ClearDrawTarget();
    for (const Mover& m : movers) DrawImage(m.x, m.y, sprite, 1);
    PresentScreen();
    Move(cell, movers);
  }
  // The window the library shows its picture in, found by its title.
  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 64; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::strcmp(SDL_GetWindowTitle(w), kTitle) == 0) return w;
    return nullptr;
  }
  std::vector<uint32_t> Picture() const {
    SDL_Window* w = Window();
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s || s->format->BytesPerPixel != 4) return {};
    return Shown(cell, s, Place(cell, s));
  }
};

// ---- SDL2 ----

struct Sdl {
  Cell cell;
  SDL_Window* window = nullptr;
  SDL_Surface* target = nullptr;  // 16 bits: what the renderer draws into
  SDL_Surface* wide = nullptr;    // and its copy in the window's format
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<Mover> movers;
  explicit Sdl(const Cell& c) : cell(c), movers(Movers(c)) {
    window = SDL_CreateWindow("bench_sprites SDL2", 0, 0, c.width, c.height,
                              c.bits == 16 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!window) return;
    if (c.bits == 16) {
      target = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 16, SDL_PIXELFORMAT_RGB565);
      renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    } else {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return;
    SDL_RenderSetLogicalSize(renderer, c.width, c.height);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.size, c.size);
    if (!texture) return;
    const std::vector<uint32_t> pixels = SpritePixels(c.size);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), c.size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (wide) SDL_FreeSurface(wide);
    if (window) SDL_DestroyWindow(window);
  }
  bool Ready() const { return texture != nullptr; }
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Mover& m : movers) {
      const SDL_Rect r{m.x, m.y, cell.size, cell.size};
      SDL_RenderCopy(renderer, texture, nullptr, &r);
    }
    SDL_RenderPresent(renderer);
    if (target) ShowTarget();
    Move(cell, movers);
  }
  // The 5:6:5 picture on the window, black around it: widened by SDL2's
  // converting blit, then stretched in the window's format (SDL2 stretches
  // fast only between surfaces of one format).
  void ShowTarget() {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    const Placement at = Place(cell, screen);
    SDL_FillRect(screen, nullptr, 0);
    SDL_Rect r{at.x, at.y, cell.width * at.scale, cell.height * at.scale};
    if (at.scale == 1) {
      SDL_BlitSurface(target, nullptr, screen, &r);
    } else {
      if (!wide) wide = SDL_CreateRGBSurfaceWithFormat(0, cell.width, cell.height, 32, screen->format->format);
      SDL_BlitSurface(target, nullptr, wide, nullptr);
      SDL_BlitScaled(wide, nullptr, screen, &r);
    }
    SDL_UpdateWindowSurface(window);
  }
  std::vector<uint32_t> Picture() const {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->format->BytesPerPixel != 4) return {};
    return Shown(cell, s, Place(cell, s));
  }
};

// ---- the run ----

// Three frames on each side: each shows its own model's picture of the
// third frame's sprites.
bool SamePicture(const Cell& c) {
  Library ours(c);
  Sdl sdl(c);
  if (!ours.Ready() || !sdl.Ready()) {
    std::fprintf(stderr, "%s: cannot set up both sides\n", c.Name("cell").c_str());
    return false;
  }
  std::vector<Mover> third = Movers(c);
  for (int i = 0; i < 3; ++i) {
    ours.Frame();
    sdl.Frame();
    if (i < 2) Move(c, third);
  }
  const std::vector<uint32_t> want[2] = {Composite(c, third, LibraryBlend), Composite(c, third, SdlBlend)};
  const std::vector<uint32_t> got[2] = {ours.Picture(), sdl.Picture()};
  for (int side = 0; side < 2; ++side) {
    const char* name = side == 0 ? "the library" : "SDL2";
    if (got[side].size() != want[side].size()) {
      std::fprintf(stderr, "%s: cannot read back what %s shows\n", c.Name("cell").c_str(), name);
      return false;
    }
    for (size_t i = 0; i < got[side].size(); ++i)
      if (got[side][i] != want[side][i]) {
        std::fprintf(stderr, "%s: %s shows %06x where its sprites make %06x, at %zu,%zu\n", c.Name("cell").c_str(),
                     name, got[side][i], want[side][i], i % c.width, i / c.width);
        return false;
      }
  }
  size_t apart = 0;
  for (size_t i = 0; i < got[0].size(); ++i) apart += got[0][i] != got[1][i];
  std::printf("%dx%d sprites x %d on %dx%d at %d bits: both draw them; rounding parts %zu of %zu pixels\n", c.size,
              c.size, c.count, c.width, c.height, c.bits, apart, got[0].size());
  return true;
}

template <typename Side>
void Bench(benchmark::State& state, Cell c) {
  Side side(c);
  if (!side.Ready()) return state.SkipWithError("cannot set up");
  side.Frame();
  for (auto _ : state) side.Frame();
  state.SetItemsProcessed(state.iterations());
}

// The library on its real services, headless; its running-copy lock and the
// sprite files in a folder of its own.
bool StartLibrary() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  static char dir[] = "/tmp/bench_sprites_XXXXXX";
  if (!mkdtemp(dir)) return false;
  g_folder = dir;
  setenv("XDG_RUNTIME_DIR", dir, 1);
  for (int size : {kSprite, 1})
    if (!WriteTga(g_folder + "/sprite" + std::to_string(size) + ".tga", SpritePixels(size), size)) return false;
  SetAppLogEnabled(0);
  SetMainWindowTitle(kTitle);
  SetScreenMode(320, 240, 32, 0);
  ChangeWindowMode(1);
  return LibInit() == 0;
}

void RemoveFolder() {
  for (int size : {kSprite, 1}) unlink((g_folder + "/sprite" + std::to_string(size) + ".tga").c_str());
  rmdir(g_folder.c_str());
}

double MsPerFrame(const TableReporter& r, const std::string& name) {
  auto it = r.rate.find(name);
  return it == r.rate.end() || it->second <= 0 ? 0.0 : 1e-3 / it->second;
}

}  // namespace

int main(int argc, char** argv) {
  if (!StartLibrary()) {
    std::fprintf(stderr, "cannot start the library\n");
    return 1;
  }
  std::vector<Cell> cells;
  for (int bits : {32, 16})
    for (int size : {320, 640})
      for (int count : {100, 1000, 10000, 50000}) cells.push_back(Cell{count, size, size * 3 / 4, bits, kSprite});
  for (int bits : {32, 16}) cells.push_back(Cell{10000, 320, 240, bits, 1});
  for (int bits : {32, 16}) {
    for (int size : {320, 640})
      if (!SamePicture(Cell{1000, size, size * 3 / 4, bits, kSprite})) return 1;
    if (!SamePicture(Cell{1000, 320, 240, bits, 1})) return 1;
  }
  for (const Cell& c : cells) {
    benchmark::RegisterBenchmark(c.Name("ours").c_str(), Bench<Library>, c)->MeasureProcessCPUTime()->MinTime(0.2);
    benchmark::RegisterBenchmark(c.Name("sdl").c_str(), Bench<Sdl>, c)->MeasureProcessCPUTime()->MinTime(0.2);
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-8s %7s %-8s %4s %14s %14s %8s\n", "sprite", "count", "screen", "bits", "ours ms/frame",
              "SDL2 ms/frame", "ratio");
  for (const Cell& c : cells) {
    const double ours = MsPerFrame(reporter, c.Name("ours")), sdl = MsPerFrame(reporter, c.Name("sdl"));
    if (ours == 0 && sdl == 0) continue;
    std::printf("%3dx%-4d %7d %3dx%-4d %4d %14.4f %14.4f %8.3f\n", c.size, c.size, c.count, c.width, c.height, c.bits,
                ours, sdl, sdl > 0 ? ours / sdl : 0.0);
  }
  benchmark::Shutdown();
  LibEnd();
  RemoveFolder();
  return 0;
}
