// DirectDraw surface files, uncompressed only. The pixels are kept in the
// file's own layout; the format describes them by bit count and masks.
#include <cstring>

#include "graphics/color.h"
#include "graphics/decoders/decoders.h"

namespace gamelib {
namespace {

constexpr uint32_t kHeaderPitch = 0x8;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCc = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;
constexpr long kFileHeaderBytes = 128;

struct UncompressedCode {
  uint32_t code;
  int bits;
  uint32_t red, green, blue, alpha;
};

// Uncompressed formats that writers store as a numeric code in the
// four-character-code field instead of as masks (the Direct3D format numbers).
constexpr UncompressedCode kCodes[] = {
    {20, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},                   // R8G8B8
    {21, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},          // A8R8G8B8
    {22, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0},                   // X8R8G8B8
    {23, 16, 0xF800, 0x07E0, 0x001F, 0},                         // R5G6B5
    {24, 16, 0x7C00, 0x03E0, 0x001F, 0},                         // X1R5G5B5
    {25, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},                    // A1R5G5B5
    {26, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},                    // A4R4G4B4
    {27, 8, 0xE0, 0x1C, 0x03, 0},                                // R3G3B2
    {29, 16, 0x00E0, 0x001C, 0x0003, 0xFF00},                    // A8R3G3B2
    {30, 16, 0x0F00, 0x00F0, 0x000F, 0},                         // X4R4G4B4
    {31, 32, 0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000},    // A2B10G10R10
    {32, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},    // A8B8G8R8
    {33, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},             // X8B8G8R8
    {35, 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},    // A2R10G10B10
    {50, 8, 0xFF, 0xFF, 0xFF, 0},                                // L8
    {51, 16, 0x00FF, 0x00FF, 0x00FF, 0xFF00},                    // A8L8
    {52, 8, 0x0F, 0x0F, 0x0F, 0xF0},                             // A4L4
};

bool MasksFit(int bits, const uint32_t* m) {
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if ((m[0] | m[1] | m[2]) == 0) return false;
  const uint32_t all = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
  for (int i = 0; i < 4; ++i) {
    if (m[i] & ~all) return false;
  }
  return true;
}

// Every row must lie in the file (the last one may stop at its last pixel).
bool HoldsEveryRow(ImageStream& s, uint32_t width, uint32_t height, uint32_t pitch, int bits) {
  const long size = StreamSize(s);
  const long long need = kFileHeaderBytes + static_cast<long long>(height - 1) * pitch +
                         static_cast<long long>(bits / 8) * width;
  return size >= need;
}

}  // namespace

int DecodeDds(ImageStream& s, DecodedImage* img) {
  std::memset(img, 0, sizeof *img);
  uint8_t magic[4];
  if (!ReadBytes(s, magic, 4) || std::memcmp(magic, "DDS", 3) != 0) return -1;
  uint8_t h[124];
  if (!ReadBytes(s, h, sizeof h)) return -1;
  const uint32_t flags = LoadLe32(h + 4), height = LoadLe32(h + 8), width = LoadLe32(h + 12);
  const uint32_t pfFlags = LoadLe32(h + 76);
  int bits = static_cast<int>(LoadLe32(h + 84));
  uint32_t m[4] = {LoadLe32(h + 88), LoadLe32(h + 92), LoadLe32(h + 96), LoadLe32(h + 100)};
  const bool rgbAlpha = (pfFlags & (kPfRgb | kPfAlphaPixels)) == (kPfRgb | kPfAlphaPixels);
  if ((pfFlags & kPfFourCc) && !rgbAlpha) {
    const uint32_t code = LoadLe32(h + 80);
    const UncompressedCode* found = nullptr;
    for (const auto& c : kCodes) {
      if (c.code == code) found = &c;
    }
    if (!found) return -1;
    bits = found->bits;
    m[0] = found->red, m[1] = found->green, m[2] = found->blue, m[3] = found->alpha;
  } else {
    if (!(pfFlags & kPfAlphaPixels)) m[3] = 0;
    if (pfFlags & kPfLuminance) m[1] = m[2] = m[0];  // the grey level, under the red mask
  }
  if (!MasksFit(bits, m)) return -1;
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return -1;
  const uint32_t pitch = (flags & kHeaderPitch) ? LoadLe32(h + 16) : static_cast<uint32_t>(bits / 8) * width;
  if (pitch < static_cast<uint32_t>(bits / 8) * width || pitch > 0x7FFFFFFFu) return -1;
  if (!HoldsEveryRow(s, width, height, pitch, bits)) return -1;
  // The image keeps rows of its own width: the file's pitch is only a stride,
  // and may claim far more than the rows hold.
  const int w = static_cast<int>(width);
  const ColorFormat format = BuildColorFormat(bits, m[0], m[1], m[2], m[3]);
  if (!AllocateDecodedImage(img, format, w, static_cast<int>(height), RowBytesAligned4(w, bits))) {
    return -1;
  }
  const size_t rowBytes = static_cast<size_t>(bits / 8) * width;
  for (uint32_t y = 0; y < height; ++y) {
    if (s.Seek(kFileHeaderBytes + static_cast<long>(y) * static_cast<long>(pitch), 0) != 0) break;
    ReadBytes(s, img->pixels + static_cast<size_t>(y) * img->pitch, rowBytes);
  }
  return 0;
}

}  // namespace gamelib
