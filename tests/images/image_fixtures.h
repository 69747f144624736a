// Fixture images made at run time by ImageMagick, and pixel read-back of a
// decoded image in plain 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/decoders/decoders.h"

namespace imagetest {

struct Rgba {
  int r, g, b, a;
};

// The converter, or "" when ImageMagick is missing.
const std::string& ConvertTool();
// A fresh temporary folder for this test program, removed when it ends.
const std::string& ScratchDir();
// Runs the converter with args (a shell fragment); true on success.
bool Convert(const std::string& args);
std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Decodes the file at path with the whole decoder list.
int DecodeFile(const std::string& path, gamelib::DecodedImage* image);
// The converter's own reading of a file as 8-bit RGBA, row by row.
std::vector<Rgba> Reference(const std::string& path, int* width, int* height);

// Pixel (x, y) of a decoded image, channels widened to 8 bits; alpha 255 when
// the format has none.
Rgba PixelOf(const gamelib::DecodedImage& image, int x, int y);

// Owns a decoded image for the length of a test.
struct ScopedImage {
  gamelib::DecodedImage image{};
  ~ScopedImage() { gamelib::ReleaseDecodedImage(&image); }
};

}  // namespace imagetest
