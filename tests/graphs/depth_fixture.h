// A screen in plain memory at 16 or 32 bits, and a fixture that runs the graph
// manager over it at the depth of the test's parameter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graph_fixture.h"
#include "graphics/draw/draw_state.h"

namespace graphtest {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// A ScreenLink whose front and back buffers are plain byte vectors of kW × kH pixels at the chosen
// depth. Lock hands out their storage directly, so whatever the graph manager draws can be read
// back with At or Differing without any device in between.
class DepthScreen : public gamelib::ScreenLink {
 public:
  static constexpr int kW = 96, kH = 64;
  explicit DepthScreen(int bits)
      : bits_(bits),
        format_(bits == 16 ? gamelib::BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0)
                           : gamelib::BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0)) {
    front.assign(static_cast<size_t>(kW) * kH * Bytes(), 0);
    back = front;
  }
  bool DeviceExists() override { return true; }
  bool SoftwareScreen() override { return false; }
  const ColorFormat& Format() override { return format_; }
  void Size(int* w, int* h) override { *w = kW, *h = kH; }
  int RequestedBits() override { return bits_; }
  void FrontOffset(int* x, int* y) override { *x = *y = 0; }
  // Any target other than the front buffer is taken to be the back buffer.
  bool Lock(int target, gamelib::ScreenBuffer* b) override {
    b->pixels = (target == DRAW_TARGET_FRONT ? front : back).data();
    b->pitch = kW * Bytes();
    b->width = kW;
    b->height = kH;
    b->format = &format_;
    return true;
  }
  void Unlock(int, const LibRect*) override {}
  void Clear(int target) override {
    std::vector<uint8_t>& buf = target == DRAW_TARGET_FRONT ? front : back;
    std::fill(buf.begin(), buf.end(), 0);
  }

  // 2 bytes a pixel at 16 bits, 4 at 32.
  int Bytes() const { return bits_ / 8; }
  uint32_t At(int x, int y) const {
    uint32_t v = 0;
    // Copies only Bytes() bytes into a zeroed value, so a 16-bit pixel reads back with its upper
    // half 0, in host byte order.
    std::memcpy(&v, back.data() + (static_cast<size_t>(y) * kW + x) * Bytes(), Bytes());
    return v;
  }
  void FillBack(uint32_t v) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) std::memcpy(back.data() + (static_cast<size_t>(y) * kW + x) * Bytes(), &v, Bytes());
    }
  }
  // The pixels of the back buffer that differ from v.
  PixelSet Differing(uint32_t v) const {
    PixelSet at;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (At(x, y) != v) at.insert({x, y});
      }
    }
    return at;
  }

  std::vector<uint8_t> front, back;

 private:
  int bits_;
  ColorFormat format_;
};

class DepthTest : public ::testing::TestWithParam<int> {
 protected:
  // A parameterised fixture can read GetParam in its constructor, so the screen is built at the
  // test's depth before SetUp hands it to the graph manager.
  DepthTest() : screen(GetParam()) {}
  void SetUp() override { StartGraphsOver(&screen); }
  void TearDown() override { StopGraphs(); }
  // The colour value of r, g, b on this screen (what MakeColor gives).
  uint32_t Colour(int r, int g, int b) const {
    // At 16 bits the top 5, 6 and 5 bits of each channel are packed: (255, 128, 0) gives 0xF800 |
    // 0x0400 = 0xFC00. At 32 bits the top byte is set to 0xFF.
    return GetParam() == 16 ? static_cast<uint32_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                            : 0xFF000000u | static_cast<uint32_t>(r << 16 | g << 8 | b);
  }

  DepthScreen screen;
  testsupport::TempWorkingDir work{"zumbat-depth"};
};

// Names the instances Bits16 and Bits32.
inline std::string DepthName(const ::testing::TestParamInfo<int>& info) { return "Bits" + std::to_string(info.param); }

}  // namespace graphtest
