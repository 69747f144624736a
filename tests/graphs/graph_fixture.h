// A screen in plain memory standing in for the display device, and a fixture
// that runs the graph manager over it in a working directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/runtime.h"
#include "graphics/color.h"
#include "graphics/display_link.h"
#include "graphics/draw/draw_ops.h"
#include "graphics/graph/graph.h"
#include "graphics/graph_manager.h"
#include "graphics/graphics_state.h"
#include "lib/bmp_file.h"
#include "lib/fake_platform.h"
#include "temp_dir.h"
#include "workers.h"

namespace graphtest {

class MemoryScreen : public gamelib::ScreenLink {
 public:
  static constexpr int kW = 320, kH = 240;
  MemoryScreen() : format_(gamelib::BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0)) {
    front.assign(kW * kH, 0);
    back.assign(kW * kH, 0);
  }
  bool DeviceExists() override { return true; }
  bool SoftwareScreen() override { return software; }
  const ColorFormat& Format() override { return format_; }
  void Size(int* w, int* h) override { *w = kW, *h = kH; }
  int RequestedBits() override { return requestedBits; }
  void FrontOffset(int* x, int* y) override { *x = *y = 0; }
  bool Lock(int target, gamelib::ScreenBuffer* b) override {
    std::vector<uint16_t>& buf = target == DRAW_TARGET_FRONT ? front : back;
    b->pixels = reinterpret_cast<uint8_t*>(buf.data());
    b->pitch = kW * 2;
    b->width = kW;
    b->height = kH;
    b->format = &format_;
    if (software) {
      image_ = gamelib::MEMIMG{};
      gamelib::MemImgCreateOver(&image_, b->pixels, b->pitch, kW, kH, gamelib::MEMIMG_16BIT, 0, 0, 0, 0);
      b->image = &image_;
    }
    return true;
  }
  void Unlock(int, const LibRect*) override {}
  void Clear(int target) override { (target == DRAW_TARGET_FRONT ? front : back).assign(kW * kH, 0); }

  uint16_t At(int x, int y) const { return back[y * kW + x]; }
  void FillBack(uint16_t v) { back.assign(kW * kH, v); }

  std::vector<uint16_t> front, back;
  int requestedBits = 16;
  bool software = false;  // the main buffers are MEMIMG images, every graph one too

 private:
  ColorFormat format_;
  gamelib::MEMIMG image_{};
};

constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

struct Rgba8 {
  uint8_t r, g, b, a;
};

// The graph manager up over a screen on the fake platform, drawing into the
// back buffer; and down again.
inline void StartGraphsOver(gamelib::ScreenLink* screen) {
  testsupport::InstallFakePlatform();
  gamelib::Runtime().activeFlag = 1;  // no window to wait for
  platform::Install<gamelib::ScreenLink>(screen);
  gamelib::ResetGraphics();
  gamelib::InitGraphManager();
  gamelib::DoSetDrawTarget(DRAW_TARGET_BACK);
}
inline void StopGraphs() {
  gamelib::TermGraphManager();
  platform::Install<gamelib::ScreenLink>(nullptr);
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGraphsOver(&screen);
    baseGraphs = gamelib::LiveGraphCount();  // the default font's screen among them
  }
  void TearDown() override { StopGraphs(); }

  // Writes bytes into the file name in the test's directory.
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Writes a raw "BGRA" file of w x h pixels.
  void WriteBgra(const std::string& name, int w, int h, const std::function<Rgba8(int, int)>& pixel) {
    std::vector<uint8_t> b = {'B', 'G', 'R', 'A', 8, 8, 8, 8};
    for (uint32_t v : {static_cast<uint32_t>(w), static_cast<uint32_t>(h)}) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgba8 p = pixel(x, y);
        b.insert(b.end(), {p.b, p.g, p.r, p.a});
      }
    }
    WriteFile(name, b);
  }

  // Writes a bottom-up 24-bit BMP of w x h pixels (no alpha: a plain store).
  void WriteBmp(const std::string& name, int w, int h, const std::function<Rgba8(int, int)>& pixel) {
    ASSERT_TRUE(testsupport::WriteBmp24(name, w, h, [&](int x, int y) {
      const Rgba8 p = pixel(x, y);
      return testsupport::Rgb8{p.r, p.g, p.b};
    })) << name;
  }

  MemoryScreen screen;
  int baseGraphs = 0;
  testsupport::TempWorkingDir work{"zumbat-graphs"};
  const std::string& dir = work.path();
};

}  // namespace graphtest
