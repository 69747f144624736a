// Text drawing per glyph: the library's DrawTextWithFont onto its back
// buffer against the nearest SDL2 has, SDL2_ttf rendering the same string
// from the same font file (TTF_RenderUTF8_Solid for one-bit glyphs,
// TTF_RenderUTF8_Blended for smoothed ones) and blitting it onto a surface
// of the same depth: 32 bits, or 16 with --bits=16 (a full-screen mode). Both sides keep their glyphs cached between draws; SDL2_ttf has no
// cache of whole strings, so a program drawing changing text does this every
// frame. Cells: the outline face the game's large font uses, plain and
// smoothed, and the hand-drawn bitmap face of its small font.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fontconfig/font_match.h"
#include "freetype/ft_glyphs.h"
#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "table_reporter.h"

namespace {

const std::string kFace = "ＭＳゴシック"_sjis;
constexpr const char* kText = "TOP 5 ZUMBAT 0123456789 START OPTION EXIT";
constexpr int kScreenW = 320, kScreenH = 240;
constexpr int kSmooth = 2;  // the smoothed font type
int g_bits = 32;            // the screen's depth

struct Cell {
  const char* name;
  int height;  // cell height in pixels
  int type;    // 0 one bit per pixel, kSmooth smoothed
};
const Cell kCells[] = {{"outline face, 1-bit", 20, 0}, {"outline face, smoothed", 20, kSmooth}, {"bitmap face", 10, 0}};

int Glyphs() { return static_cast<int>(std::strlen(kText)); }

// The file the library draws a cell's glyphs from: the hand-drawn face's
// Latin part where the height has one, else the outline face.
std::string FontFile(const Cell& c) {
  for (const platform::BitmapFile& f : platform::FindBitmapFiles("ＭＳゴシック", c.height, 400, false))
    if (f.codes == platform::BitmapCodes::Unicode) return f.path;
  int index = 0;
  return platform::FindFontFile("ＭＳゴシック", 400, false, &index);
}

void Ours(benchmark::State& state, Cell c) {
  const int font = CreateFontToHandle(kFace.c_str(), c.height, 0, c.type, -1, -1, 0, -1, -1);
  if (font < 0) return state.SkipWithError("no font");
  const unsigned white = MakeColor(255, 255, 255);
  for (auto _ : state) {
    DrawTextWithFont(4, 100, kText, white, font, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Glyphs());
}

// The largest point size whose line is no taller than the library's cell;
// a bitmap face has the one size its strike has (the library raises such
// glyphs into its cell).
TTF_Font* OpenSized(const std::string& file, int height) {
  for (int size = height; size > 1; --size) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f || TTF_FontHeight(f) <= height) return f;
    TTF_CloseFont(f);
  }
  return TTF_OpenFont(file.c_str(), height);
}

void Sdl(benchmark::State& state, Cell c) {
  TTF_Font* font = OpenSized(FontFile(c), c.height);
  if (!font) return state.SkipWithError("no font");
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, g_bits,
                                                    g_bits == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565);
  const SDL_Color white{255, 255, 255, 255};
  for (auto _ : state) {
    SDL_Surface* text = c.type == kSmooth ? TTF_RenderUTF8_Blended(font, kText, white) : TTF_RenderUTF8_Solid(font, kText, white);
    SDL_Rect at{4, 100, 0, 0};
    SDL_BlitSurface(text, nullptr, dst, &at);
    SDL_FreeSurface(text);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Glyphs());
  SDL_FreeSurface(dst);
  TTF_CloseFont(font);
}

// The library on its real services, headless, with a back buffer of the
// depth asked for (the window takes the desktop's 32 bits; a full-screen
// mode has its own); its running-copy lock in a folder of its own.
bool StartLibrary() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  static char dir[] = "/tmp/bench_text_XXXXXX";
  if (!mkdtemp(dir)) return false;
  setenv("XDG_RUNTIME_DIR", dir, 1);
  SetAppLogEnabled(0);
  ChangeWindowMode(g_bits == 32);
  SetScreenMode(kScreenW, kScreenH, g_bits, 0);
  return LibInit() == 0 && SetDrawTarget(DRAW_TARGET_BACK) == 0 &&
         GetScreenPixelFormat()->RGBBitCount == static_cast<uint32_t>(g_bits);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--bits=16") == 0) g_bits = 16;
  if (!StartLibrary() || TTF_Init() != 0) {
    std::fprintf(stderr, "cannot start the library or SDL2_ttf\n");
    return 1;
  }
  for (const Cell& c : kCells) {
    benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), Ours, c)->MinTime(0.1);
    benchmark::RegisterBenchmark((std::string("sdl/") + c.name).c_str(), Sdl, c)->MinTime(0.1);
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-24s %4s %-44s %16s %16s %8s\n", "text, per glyph", "bits", "font file", "ours Mglyph/s", "SDL2 Mglyph/s",
              "ratio");
  for (const Cell& c : kCells) {
    const double ours = reporter.rate[std::string("ours/") + c.name], sdl = reporter.rate[std::string("sdl/") + c.name];
    std::printf("%-24s %4d %-44s %16.2f %16.2f %8.2f\n", c.name, g_bits, FontFile(c).c_str(), ours, sdl,
                sdl > 0 ? ours / sdl : 0.0);
  }
  benchmark::Shutdown();
  TTF_Quit();
  LibEnd();
  return 0;
}
