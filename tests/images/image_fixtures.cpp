/*
 * Builds reference images by running ImageMagick's convert inside a scratch folder, and turns
 * decoded pixels into 8-bit RGBA so the two can be compared. ConvertTool and ScratchDir are worked
 * out on their first call, and every later Convert shares the results. Reference runs the
 * converter once to write both the image size and raw RGBA bytes next to the input file, then
 * reads them back. PixelOf finds a pixel through the image's pitch and bytes per pixel, then
 * either looks it up in the palette or widens each masked channel.
 */
#include "image_fixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "temp_dir.h"

namespace imagetest {

const std::string& ConvertTool() {
  // The real ImageMagick binary first: wrappers earlier in PATH may alter images.
  static const std::string tool = [] {
    for (const char* c : {"/usr/bin/convert", "/usr/local/bin/convert"}) {
      if (access(c, X_OK) == 0) return std::string(c);
    }
    // Falls back to a convert found on PATH; an empty result marks the converter as missing.
    return std::string(std::system("command -v convert >/dev/null 2>&1") == 0 ? "convert" : "");
  }();
  return tool;
}

const std::string& ScratchDir() {
  static const testsupport::TempDir dir("zumbat-images");
  return dir.path();
}

bool Convert(const std::string& args) {
  // Running in the scratch folder makes relative paths in args land there; stderr is dropped, so
  // only the exit status reports failure.
  const std::string cmd = "cd '" + ScratchDir() + "' && " + ConvertTool() + " " + args + " 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int DecodeFile(const std::string& path, gamelib::DecodedImage* image) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  gamelib::OwnedStream stream(bytes.data(), bytes.size());
  return gamelib::DecodeImageStream(stream, image);
}

std::vector<Rgba> Reference(const std::string& path, int* width, int* height) {
  const std::string out = path + ".ref.rgba";
  const std::string info = path + ".ref.txt";
  // Convert's result is ignored; a failure shows up as width and height 0 and few or no pixels.
  Convert("'" + path + "' -format '%w %h' -write info:'" + info + "' -depth 8 rgba:'" + out + "'");
  std::FILE* f = std::fopen(info.c_str(), "r");
  *width = *height = 0;
  if (f) {
    if (std::fscanf(f, "%d %d", width, height) != 2) *width = *height = 0;
    std::fclose(f);
  }
  const std::vector<uint8_t> raw = ReadFile(out);
  std::vector<Rgba> pixels;
  // Trailing bytes short of a whole pixel are dropped.
  for (size_t i = 0; i + 3 < raw.size(); i += 4) pixels.push_back({raw[i], raw[i + 1], raw[i + 2], raw[i + 3]});
  return pixels;
}

namespace {
int Widen(uint32_t value, uint32_t mask, int shift, int width) {
  if (width == 0) return 0;
  const uint32_t v = (value & mask) >> shift;
  // A channel of 8 bits or more keeps its top 8 bits: a 10-bit 1023 shifts right by 2 to 255.
  if (width >= 8) return static_cast<int>(v >> (width - 8));
  // Narrower channels scale to the full range: a 5-bit 16 gives 16*255/31 = 131.
  return static_cast<int>(v * 255u / ((1u << width) - 1u));
}
}  // namespace

Rgba PixelOf(const gamelib::DecodedImage& img, int x, int y) {
  const ColorFormat& f = img.format;
  const uint8_t* p = img.pixels + static_cast<size_t>(y) * img.pitch + static_cast<size_t>(x) * f.PixelByte;
  // A palette-8 image's channel masks lie beyond its one byte: it is looked
  // up; an 8-bit format of masks inside the byte is read like any other.
  if (f.ColorBitDepth == 8 && f.SpareMask == 0xFF000000u) {
    const uint8_t* e = f.Palette[*p];
    // Bytes 2, 1 and 0 of the entry become red, green and blue.
    return {e[2], e[1], e[0], 255};
  }
  uint32_t v = 0;
  // Assembles the pixel's bytes little-endian, lowest byte first.
  for (int i = 0; i < f.PixelByte; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return {Widen(v, f.RedMask, f.RedShift, f.RedWidth), Widen(v, f.GreenMask, f.GreenShift, f.GreenWidth),
          Widen(v, f.BlueMask, f.BlueShift, f.BlueWidth),
          f.AlphaWidth ? Widen(v, f.AlphaMask, f.AlphaShift, f.AlphaWidth) : 255};
}

}  // namespace imagetest
