// Reading the committed pictures, sounds and the atlas map for the asset tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool IsKey() const { return r == 0 && g == 255 && b == 0; }
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // empty when the file could not be read
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct AtlasRect {
  std::string file;
  int x, y, w, h;
  std::string name;
  bool clear_edges;
};

struct Wave {
  bool ok = false;
  int format = 0;  // 1 = PCM
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<int16_t> samples;  // interleaved
};

std::string GraphicPath(const std::string& file);
std::string WavPath(const std::string& file);
Picture LoadPicture(const std::string& file);  // from zumbat/graphic/
std::vector<AtlasRect> LoadAtlas();
Wave LoadWave(const std::string& file);  // from zumbat/wav/

}  // namespace assets_test
