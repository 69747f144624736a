/*
 * Loads the committed test assets from fixed places under SOURCE_ROOT. LoadPicture decodes a PNG
 * to row-major RGB pixels. LoadAtlas parses the tab-separated atlas map. LoadWave walks the RIFF
 * chunks of a WAVE file. Each loader returns its default-built value when reading fails, so
 * callers check pixels, the vector or ok.
 */
#include "asset_files.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace assets_test {

std::string GraphicPath(const std::string& file) {
  return std::string(SOURCE_ROOT) + "/zumbat/graphic/" + file;
}

std::string WavPath(const std::string& file) {
  return std::string(SOURCE_ROOT) + "/zumbat/wav/" + file;
}

// Each failed step returns the empty Picture, which the tests treat as unreadable.
Picture LoadPicture(const std::string& file) {
  Picture pic;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, GraphicPath(file).c_str())) return pic;
  // Asks libpng for three bytes per pixel whatever the file holds, so the loop below can index
  // bytes[3 * i].
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return pic;
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
  for (size_t i = 0; i < pic.pixels.size(); ++i) {
    pic.pixels[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  }
  return pic;
}

// Expects columns file, x, y, w, h, name and edges, skipping empty lines and lines starting with
// '#'. A missing map yields an empty vector. A non-numeric coordinate makes std::stoi throw.
// clear_edges is true only for the exact word "clear".
std::vector<AtlasRect> LoadAtlas() {
  std::vector<AtlasRect> rects;
  std::ifstream in(std::string(SOURCE_ROOT) + "/tools/assetgen/atlas.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    AtlasRect r{};
    std::string x, y, w, h, edges;
    std::getline(fields, r.file, '\t');
    std::getline(fields, x, '\t');
    std::getline(fields, y, '\t');
    std::getline(fields, w, '\t');
    std::getline(fields, h, '\t');
    std::getline(fields, r.name, '\t');
    std::getline(fields, edges, '\t');
    r.x = std::stoi(x);
    r.y = std::stoi(y);
    r.w = std::stoi(w);
    r.h = std::stoi(h);
    r.clear_edges = edges == "clear";
    rects.push_back(r);
  }
  return rects;
}

namespace {
// p[3] is widened before the shift so a top byte of 0x80 or more is not shifted into the sign of
// an int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

// Keeps ok false unless a data chunk follows a "fmt " chunk that declared 16 bits. A later data
// chunk replaces an earlier one's samples.
Wave LoadWave(const std::string& file) {
  Wave wave;
  std::ifstream in(WavPath(file), std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
      std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
    return wave;
  }
  bool have_format = false;
  for (size_t pos = 12; pos + 8 <= data.size();) {
    const uint8_t* chunk = data.data() + pos;
    size_t size = Le32(chunk + 4);
    // A chunk claiming more bytes than remain ends the walk with whatever was read so far.
    if (pos + 8 + size > data.size()) return wave;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      wave.format = Le16(chunk + 8);
      wave.channels = Le16(chunk + 10);
      wave.rate = static_cast<int>(Le32(chunk + 12));
      wave.bits = Le16(chunk + 22);
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && have_format && wave.bits == 16) {
      // Two bytes per sample; an odd last byte is dropped.
      wave.samples.resize(size / 2);
      for (size_t i = 0; i < wave.samples.size(); ++i) {
        wave.samples[i] = static_cast<int16_t>(Le16(chunk + 8 + 2 * i));
      }
      wave.ok = true;
    }
    // Chunks are padded to even length: a 7-byte chunk at 12 moves pos to 12 + 8 + 7 + 1 = 28.
    pos += 8 + size + (size & 1);
  }
  return wave;
}

}  // namespace assets_test
