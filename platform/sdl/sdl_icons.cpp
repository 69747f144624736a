// The program's icon resources. There are no resource files on this host, so
// the icons are drawn here from small pictures, each pixel doubled to 32 x 32.
#include <cstring>

#include "sdl/sdl_window.h"

namespace platform {
namespace {

// 101: the game's icon, a runner with a speed arrow under its feet.
constexpr const char* kRunner[16] = {
    "................",  //
    "..........##....",  //
    ".........####...",  //
    "..........##....",  //
    "......######....",  //
    ".....#..###.#...",  //
    "....#...###..#..",  //
    "........####....",  //
    ".......##..##...",  //
    "......##....##..",  //
    ".....##......#..",  //
    "....##.......##.",  //
    "................",  //
    ".ooooooooooo>...",  //
    ".oooooooooooo>..",  //
    ".ooooooooooo>...",  //
};

struct IconResource {
  int id;
  const char* const* rows;
};
constexpr IconResource kIcons[] = {{101, kRunner}};

Uint32 PixelFor(char c) {
  switch (c) {
    case '#': return 0xFF1E3A8Au;  // deep blue figure
    case 'o': return 0xFFF59E0Bu;  // amber streak
    case '>': return 0xFFDC2626u;  // red arrow head
    default: return 0x00000000u;
  }
}

}  // namespace

SDL_Surface* CreateIconSurface(int iconId) {
  for (const IconResource& icon : kIcons) {
    if (icon.id != iconId) continue;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < 32; ++y) {
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 32; ++x) row[x] = PixelFor(icon.rows[y / 2][x / 2]);
    }
    return s;
  }
  return nullptr;
}

}  // namespace platform
