// Converting decoded pictures into a graph's store: every pixel as the
// per-pixel model (ReadPixel, then PackPixel) gives it, whatever the formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/color.h"
#include "graphics/decoders/decoded_image.h"
#include "graphics/graph/pixel_convert.h"

namespace {

using gamelib::BuildColorFormat;

// Pairs a format with the label that failure messages print, so a mismatch names both the source
// and the store.
struct NamedFormat {
  const char* name;
  ColorFormat format;
};

// The library's named formats plus 8-, 16- and 32-bit layouts built here from masks, each
// converted into every store below.
std::vector<NamedFormat> Sources() {
  return {
      {"rgb24", gamelib::Rgb24Format()},
      {"argb32", gamelib::Argb32Format()},
      {"rgb555", gamelib::Rgb555Format()},
      {"grey-alpha16", gamelib::GreyAlpha16Format()},
      {"grey-palette8", gamelib::GreyPalette8Format()},
      {"rgb565", BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0)},
      {"argb4444", BuildColorFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
      {"rgb332", BuildColorFormat(8, 0xE0, 0x1C, 0x03, 0)},
      {"wide red", BuildColorFormat(32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0)},
  };
}

std::vector<NamedFormat> Stores() {
  return {
      {"rgb565", BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0)},
      {"rgb555", BuildColorFormat(16, 0x7C00, 0x03E0, 0x001F, 0)},
      {"xrgb32", BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0)},
      {"argb32", BuildColorFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)},
      {"rgb24", BuildColorFormat(24, 0xFF0000, 0xFF00, 0xFF, 0)},
  };
}

TEST(PixelConvertTest, EveryPixelAsTheModelGivesIt) {
  std::mt19937 random(7);
  // The 9 x 3 window starts at (2, 1) of a 13 x 5 image, so it ends at column 10 and row 3 without
  // touching the image's edges; a conversion that ignores the start or the window size reads the
  // wrong pixels.
  constexpr int kW = 13, kH = 5, kSx = 2, kSy = 1, kCw = 9, kCh = 3;
  for (const NamedFormat& source : Sources()) {
    gamelib::DecodedImage image{};
    // Three padding bytes per row make the pitch differ from width times pixel bytes, so a
    // conversion that steps rows by the width shifts every later row.
    const int pitch = kW * source.format.PixelByte + 3;
    ASSERT_TRUE(gamelib::AllocateDecodedImage(&image, source.format, kW, kH, pitch)) << source.name;
    // Random bytes fill the padding too, so the model and the conversion both read the same
    // arbitrary values, palette indices and spare bits included.
    for (int i = 0; i < pitch * kH; ++i) image.pixels[i] = static_cast<uint8_t>(random());
    for (const NamedFormat& store : Stores()) {
      const int outBytes = store.format.PixelByte, outPitch = kCw * outBytes + 2;
      // The output rows carry two extra bytes and every byte starts as 0xEE; only the window's
      // pixel bytes are compared.
      std::vector<uint8_t> out(static_cast<size_t>(outPitch) * kCh, 0xEE);
      gamelib::ConvertImageRect(image, nullptr, kSx, kSy, kCw, kCh, out.data(), outPitch, store.format);
      int wrong = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < kCh; ++y) {
        for (int x = 0; x < kCw; ++x) {
          // The expected value is read from the same source byte the conversion should use, then
          // packed and stored by the per-pixel model.
          const uint8_t* in = image.pixels + (kSy + y) * pitch + (kSx + x) * source.format.PixelByte;
          std::vector<uint8_t> want(outBytes);
          gamelib::StorePixel(want.data(), outBytes,
                              gamelib::PackPixel(store.format, gamelib::ReadPixel(source.format, in)));
          const uint8_t* got = out.data() + y * outPitch + x * outBytes;
          // The post-increment keeps counting every mismatch but records the position of the first
          // one only.
          if (std::vector<uint8_t>(got, got + outBytes) != want && wrong++ == 0) firstX = x, firstY = y;
        }
      }
      EXPECT_EQ(wrong, 0) << source.name << " into " << store.name << ": first wrong pixel at (" << firstX << ", " << firstY << ")";
    }
    gamelib::ReleaseDecodedImage(&image);
  }
}

}  // namespace
