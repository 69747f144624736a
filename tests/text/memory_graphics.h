// A graphics layer in memory for text tests: a 32-bit screen, font screens as
// plain buffers, and a record of keyed draws.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "graphics/color.h"
#include "text/text_graphics.h"

namespace testsupport {

// Keeps the screen and each font screen as vectors of 32-bit cells; tests read the screen through
// At or At16 and steer failures and modes through the public fields.
class MemoryGraphics : public gamelib::TextGraphics {
 public:
  static constexpr int kW = 320, kH = 240;
  struct Buffer {
    int w = 0, h = 0;
    ColorFormat format{};
    std::vector<uint32_t> pixels;
    uint32_t key = 0;
  };

  MemoryGraphics() {
    screen.w = kW;
    screen.h = kH;
    screen.format = gamelib::BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
    // Every screen pixel starts opaque black, 0xFF000000, so an untouched pixel reads as that
    // value.
    screen.pixels.assign(kW * kH, 0xFF000000);
    state.drawArea = {0, 0, kW, kH};
  }
  bool Running() override { return running; }
  int ScreenBits() override { return bits; }
  void ScreenSize(int* w, int* h) override { *w = kW, *h = kH; }
  ColorFormat ScreenFormat() override { return screen.format; }
  gamelib::TextDrawState DrawState() override { return state; }
  int CreateFontScreen(int w, int h, int, bool alpha) override {
    // Returns -1 while failFontScreen is set. Otherwise ids count up from nextGraph and are not
    // reused.
    if (failFontScreen) return -1;
    Buffer b;
    b.w = w;
    b.h = h;
    b.format = alpha ? alphaFormat : screen.format;
    b.pixels.assign(static_cast<size_t>(w) * h, 0);
    const int id = nextGraph++;
    graphs[id] = b;
    return id;
  }
  void DeleteGraph(int graph) override { graphs.erase(graph); }
  bool Lock(int graph, const LibRect& rect, gamelib::TextSurface* s) override {
    // A negative graph means the screen; an unknown id makes graphs.at throw.
    Buffer& b = graph < 0 ? screen : graphs.at(graph);
    // Rows of w 4-byte cells, whatever the format's pixel size.
    s->pitch = b.w * 4;
    // The row stride stays at four bytes a cell, but the column offset uses the format's pixel
    // size: on a 16-bit screen, left 10 starts at byte 20 of its row.
    s->pixels = reinterpret_cast<uint8_t*>(b.pixels.data()) + static_cast<size_t>(rect.top) * s->pitch +
                static_cast<size_t>(rect.left) * b.format.PixelByte;
    s->left = rect.left;
    s->top = rect.top;
    s->right = rect.right;
    s->bottom = rect.bottom;
    s->format = b.format;
    // Unlock does nothing, so locks only counts calls.
    locks++;
    return true;
  }
  void Unlock(int) override {}
  uint32_t ColorKey(int graph) override { return graphs.at(graph).key; }
  void SetColorKey(int graph, uint32_t key) override { graphs.at(graph).key = key; }
  int DrawKeyed(int graph, int x, int y, const LibRect& area) override {
    keyedDraws++;
    const Buffer& b = graphs.at(graph);
    // As the real draw: inside the area, the screen and the graph.
    const int top = std::max({area.top, 0, y}), bottom = std::min({area.bottom, kH, y + b.h});
    const int left = std::max({area.left, 0, x}), right = std::min({area.right, kW, x + b.w});
    for (int ty = top; ty < bottom; ++ty) {
      for (int tx = left; tx < right; ++tx) {
        const uint32_t v = b.pixels[static_cast<size_t>(ty - y) * b.w + (tx - x)];
        // With alpha bits, a pixel shows when its top byte is nonzero; without them, when it
        // differs from the key. It is written opaque.
        if (b.format.AlphaWidth ? (v >> 24) != 0 : v != b.key) screen.pixels[ty * kW + tx] = v | 0xFF000000;
      }
    }
    return 0;
  }
  uint32_t At(int x, int y) const { return screen.pixels[y * kW + x]; }
  // A pixel of a screen of 2-byte pixels.
  uint16_t At16(int x, int y) const {
    uint16_t v;
    // Two bytes at y * kW * 4 + x * 2 match Lock's 16-bit layout: (3, 1) reads bytes 1286 and
    // 1287.
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(screen.pixels.data()) + (y * kW * 4 + x * 2), 2);
    return v;
  }
  void Clear(uint32_t v) { std::fill(screen.pixels.begin(), screen.pixels.end(), v); }

  Buffer screen;
  // Font screens with alpha: 4-byte pixels of this format.
  ColorFormat alphaFormat = gamelib::BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  std::map<int, Buffer> graphs;
  gamelib::TextDrawState state;
  bool running = true;
  bool failFontScreen = false;
  // Tests change this together with screen.format.
  int bits = 32;
  // Starting at 1 keeps every font screen id positive.
  int nextGraph = 1;
  int locks = 0;
  int keyedDraws = 0;
};

}  // namespace testsupport
