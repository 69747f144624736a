// Hand-made files for the cases other programs do not write: orientations,
// RLE4 and delta escapes, negative heights, the raw BGRA format, DDS codes,
// damaged and foreign files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "image_fixtures.h"
#include "lib/png_file.h"

namespace imagetest {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian 16- and 32-bit writers, the byte order of every header built below.
void Put16(Bytes& b, unsigned v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }

// Decodes from memory, so the decoder is picked from the bytes alone, with no file name.
int Decode(const Bytes& file, gamelib::DecodedImage* img) {
  gamelib::OwnedStream s(file.data(), file.size());
  return gamelib::DecodeImageStream(s, img);
}

// Text of r,g,b,a, so a failed comparison shows all four channels.
std::string Describe(const Rgba& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a);
}

// ---- TGA ----

Bytes TgaHeader(int type, int w, int h, int depth, int descriptor, int mapLength = 0, int mapDepth = 0) {
  // The 18-byte TGA header: ID length 0, colour map type 1 only when there is a map, and the image
  // type. Then the map's first entry 0, its length and its entry depth. Then x and y origin 0,
  // width, height, bits per pixel and the descriptor byte.
  Bytes b = {0, uint8_t(mapLength ? 1 : 0), uint8_t(type)};
  Put16(b, 0);
  Put16(b, mapLength);
  b.push_back(uint8_t(mapDepth));
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, w);
  Put16(b, h);
  b.push_back(uint8_t(depth));
  b.push_back(uint8_t(descriptor));
  return b;
}

// A 3 x 2 picture whose pixel in file order n has the blue value 10 * (n + 1).
struct OrientationCase {
  // Descriptor bit 0x10 marks right-to-left rows and 0x20 top-down rows; 0x00 is bottom-up, left
  // to right.
  int descriptor;
  bool rle;
  int blueAt[6];  // blue of the top-down, left-to-right pixels
};

class TgaOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(TgaOrientation, PixelsLandTopDownLeftToRight) {
  const OrientationCase& c = GetParam();
  // Image type 10 is run-length true colour and 2 is uncompressed; each 24-bit pixel is stored
  // blue, green, red, with blue set to 10 * (n + 1).
  Bytes f = TgaHeader(c.rle ? 10 : 2, 3, 2, 24, c.descriptor);
  for (int n = 0; n < 6; ++n) {
    // Header 0 has the top bit clear and count 0, meaning a literal packet of 0 + 1 pixels.
    if (c.rle) f.push_back(0);  // a literal packet of one pixel
    f.insert(f.end(), {uint8_t(10 * (n + 1)), 0, 0});
  }
  ScopedImage d;
  ASSERT_EQ(Decode(f, &d.image), 0);
  // With descriptor 0x00, file pixels 4..6 form the top row, so pixel 0 reads 40.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PixelOf(d.image, i % 3, i / 3).b, c.blueAt[i]) << "descriptor " << c.descriptor << " pixel " << i;
  }
}

// No orientation bits, each bit alone, both bits with RLE, and no bits with RLE.
INSTANTIATE_TEST_SUITE_P(AllFour, TgaOrientation,
                         ::testing::Values(OrientationCase{0x00, false, {40, 50, 60, 10, 20, 30}},
                                           OrientationCase{0x10, false, {60, 50, 40, 30, 20, 10}},
                                           OrientationCase{0x20, false, {10, 20, 30, 40, 50, 60}},
                                           OrientationCase{0x30, true, {30, 20, 10, 60, 50, 40}},
                                           OrientationCase{0x00, true, {40, 50, 60, 10, 20, 30}}));

TEST(Tga, SixteenBitsGiveFiveFiveFiveWithTheTopBitSpare) {
  // Two top-down 16-bit pixels: 0x7FFF sets all three 5-bit fields, and 0x801F sets the top bit
  // and blue only. The top bit is spare, not alpha, so both pixels read alpha 255.
  Bytes f = TgaHeader(2, 2, 1, 16, 0x20);
  Put16(f, 0x7FFF);
  Put16(f, 0x801F);
  ScopedImage d;
  ASSERT_EQ(Decode(f, &d.image), 0);
  EXPECT_EQ(d.image.format.RedMask, 0x7C00u);
  EXPECT_EQ(d.image.format.SpareMask, 0x8000u);
  EXPECT_EQ(Describe(PixelOf(d.image, 0, 0)), "255,255,255,255");
  EXPECT_EQ(Describe(PixelOf(d.image, 1, 0)), "0,0,255,255");
}

TEST(Tga, ColourMappedWithRepeatPacketsAndIndexOutsideTheMap) {
  // Type 9 is a run-length colour-mapped image, here 4 x 1 with a 2-entry, 24-bit map.
  Bytes f = TgaHeader(9, 4, 1, 8, 0x20, 2, 24);
  f.insert(f.end(), {1, 2, 3, 4, 5, 6});  // two map entries (blue, green, red)
  // 0x82 has the repeat bit and count 2, giving 3 pixels. Entry 1 is the bytes 4, 5, 6 as blue,
  // green, red, so pixel 2 reads 6,5,4. Index 7 lies past the map and reads as opaque black.
  f.insert(f.end(), {0x82, 1, 0x00, 7});  // three times index 1, then index 7 (no entry)
  ScopedImage d;
  ASSERT_EQ(Decode(f, &d.image), 0);
  EXPECT_EQ(Describe(PixelOf(d.image, 2, 0)), "6,5,4,255");
  EXPECT_EQ(Describe(PixelOf(d.image, 3, 0)), "0,0,0,255");
}

// Packed data stops before the footer: a file one pixel short must not decode
// the footer's bytes as pixels.
TEST(Tga, FooterIsNotReadAsPackedData) {
  Bytes f = TgaHeader(10, 3, 1, 24, 0x20);
  // 0x81 is the repeat bit with count 1: two pixels of 9,9,9, leaving the third pixel's data
  // missing.
  f.insert(f.end(), {0x81, 9, 9, 9});  // two of three pixels
  // The footer is two zero 32-bit offsets and an 18-byte signature that includes its terminating
  // zero, 26 bytes in all.
  Put32(f, 0);
  Put32(f, 0);
  const char* sig = "TRUEVISION-XFILE.";
  f.insert(f.end(), sig, sig + 18);
  ScopedImage d;
  ASSERT_EQ(Decode(f, &d.image), 0);
  EXPECT_EQ(Describe(PixelOf(d.image, 1, 0)), "9,9,9,255");
  // The missing pixel stays zero rather than taking footer bytes.
  EXPECT_EQ(Describe(PixelOf(d.image, 2, 0)), "0,0,0,255");
}

struct RejectCase {
  const char* name;
  Bytes file;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

// Appends zero bytes, sized per case to hold the pixel data or to just miss it.
Bytes Padded(Bytes b, size_t extra) {
  b.resize(b.size() + extra, 0);
  return b;
}

Bytes TgaWithOrigin() {
  Bytes b = TgaHeader(2, 2, 2, 24, 0);
  // Byte 8 is the low byte of the x origin, set to 1.
  b[8] = 1;
  return Padded(b, 12);
}

Bytes BgraHeader(uint32_t word, uint32_t w, uint32_t h) {
  // The tag "BGRA", a word of per-channel sizes, then width and height, all little-endian.
  Bytes b = {'B', 'G', 'R', 'A'};
  Put32(b, word);
  Put32(b, w);
  Put32(b, h);
  return b;
}

class Rejected : public ::testing::TestWithParam<RejectCase> {};

TEST_P(Rejected, ByEveryDecoder) {
  ScopedImage d;
  // A rejected file must return -1 and leave pixels null.
  EXPECT_EQ(Decode(GetParam().file, &d.image), -1) << GetParam().name;
  EXPECT_EQ(d.image.pixels, nullptr);
}

// The cases are a TGA 4096 wide with all its data, a non-zero origin, image type 3 and an 8-bit
// true-colour TGA. Then a BGRA word other than the two tested below, a 4 x 4 BGRA with 60 of its
// 64 bytes, text, and no bytes at all.
INSTANTIATE_TEST_SUITE_P(
    Files, Rejected,
    ::testing::Values(RejectCase{"tga_width_4096", Padded(TgaHeader(2, 4096, 1, 24, 0), 4096 * 3)},
                      RejectCase{"tga_origin", TgaWithOrigin()},
                      RejectCase{"tga_grey_type", Padded(TgaHeader(3, 2, 2, 8, 0), 4)},
                      RejectCase{"tga_depth_8", Padded(TgaHeader(2, 2, 2, 8, 0), 4)},
                      RejectCase{"bgra_other_word", Padded(BgraHeader(0x05050505, 1, 1), 4)},
                      RejectCase{"bgra_cut_short", Padded(BgraHeader(0x08080808, 4, 4), 60)},
                      RejectCase{"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n', 0, 0,
                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      RejectCase{"empty", Bytes{}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- BMP ----

Bytes BmpFile(int w, int h, int depth, int compression, const Bytes& palette, const Bytes& data) {
  // A 14-byte file header (total size, reserved, data offset of 54 plus the palette), then a
  // 40-byte info header: width, height, 1 plane, depth, compression and five zero fields. A
  // positive height means bottom-up rows.
  Bytes b = {'B', 'M'};
  Put32(b, static_cast<uint32_t>(14 + 40 + palette.size() + data.size()));
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(14 + 40 + palette.size()));
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, depth);
  Put32(b, compression);
  for (int i = 0; i < 5; ++i) Put32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes GreyPalette(int entries) {
  Bytes p;
  // Each entry is blue, green, red, unused, with grey i * 10; entry 6 is 60.
  for (int i = 0; i < entries; ++i) p.insert(p.end(), {uint8_t(i * 10), uint8_t(i * 10), uint8_t(i * 10), 0});
  return p;
}

std::vector<int> Indices(const gamelib::DecodedImage& img) {
  // One byte per pixel read through the pitch, so this only fits 1-byte formats.
  std::vector<int> out;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) out.push_back(img.pixels[y * img.pitch + x]);
  }
  return out;
}

TEST(Bmp, Rle4RunsLiteralsAndDelta) {
  // Bottom-up 6 x 3. File row 0 (bottom): run of 5 nibbles 1,2,1,2,1 then end of row.
  // File row 1: literal 3 nibbles 3,4,5 (two bytes, padded to even), then delta (2, 1), run 1 of 6.
  // File row 2 (top) after the delta: x = 5 gets 6; end of image.
  const Bytes data = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 2, 2, 1, 1, 0x60, 0, 1};
  ScopedImage d;
  // Compression 2 is RLE4, with depth 4 and a 16-entry palette.
  ASSERT_EQ(Decode(BmpFile(6, 3, 4, 2, GreyPalette(16), data), &d.image), 0);
  ASSERT_EQ(d.image.format.PixelByte, 1);
  // Pixels the stream never reaches stay at index 0.
  const std::vector<int> want = {0, 0, 0, 0, 0, 6,   // top row
                                 3, 4, 5, 0, 0, 0,   //
                                 1, 2, 1, 2, 1, 0};  // bottom row
  EXPECT_EQ(Indices(d.image), want);
  EXPECT_EQ(d.image.format.Palette[6][0], 60);
}

TEST(Bmp, Rle8RunsPastTheRowAndMovesOutsideAreClipped) {
  // A run longer than the row, a delta far outside and literal bytes past the data end.
  const Bytes data = {9, 7, 0, 0, 0, 2, 200, 200, 0, 5, 1, 2};
  ScopedImage d;
  // Compression 1 is RLE8, on a 4 x 2 bottom-up image.
  ASSERT_EQ(Decode(BmpFile(4, 2, 8, 1, GreyPalette(256), data), &d.image), 0);
  // The bottom row takes four 7s and the rest of the nine-pixel run is dropped rather than
  // wrapping; the far delta and the cut literal leave the top row at 0.
  const std::vector<int> want = {0, 0, 0, 0, 7, 7, 7, 7};
  EXPECT_EQ(Indices(d.image), want);
}

TEST(Bmp, NegativeHeightIsReadTopDown) {
  Bytes data;
  // Each row is one 3-byte pixel plus one pad byte to reach 4; the first file row has blue 0 and
  // the second blue 100.
  for (int row = 0; row < 2; ++row) data.insert(data.end(), {uint8_t(row * 100), 0, 0, 0});  // 1 pixel + pad
  ScopedImage d;
  // With height -2, the first file row is the top one.
  ASSERT_EQ(Decode(BmpFile(1, -2, 24, 0, {}, data), &d.image), 0);
  EXPECT_EQ(d.image.height, 2);
  EXPECT_EQ(PixelOf(d.image, 0, 0).b, 0);
  EXPECT_EQ(PixelOf(d.image, 0, 1).b, 100);
}

TEST(Bmp, ThirtyTwoBitsWithoutMasks) {
  Bytes data;
  // Stored little-endian as 30 20 10 FF: blue 48, green 32, red 16 and a top byte.
  Put32(data, 0xFF102030);  // bottom row
  Put32(data, 0x00405060);  // top row
  ScopedImage d;
  ASSERT_EQ(Decode(BmpFile(1, 2, 32, 0, {}, data), &d.image), 0);
  // Without masks the fourth byte is ignored: depth 24, and alpha 255 whether that byte is 0xFF or
  // 0.
  EXPECT_EQ(d.image.format.ColorBitDepth, 24);
  EXPECT_EQ(Describe(PixelOf(d.image, 0, 1)), "16,32,48,255");
  EXPECT_EQ(Describe(PixelOf(d.image, 0, 0)), "64,80,96,255");
}

// ---- BGRA ----

TEST(Bgra, EightAndSixteenBitChannels) {
  Bytes eight = BgraHeader(0x08080808, 1, 1);
  eight.insert(eight.end(), {10, 20, 30, 40});
  Bytes sixteen = BgraHeader(0x10101010, 1, 1);
  // 16-bit channels keep the high byte: 0x0AFF reads 10, not the 11 that rounding would give, so
  // the low bytes FF, 00, 01 and 00 drop out.
  for (int v : {0x0AFF, 0x1400, 0x1E01, 0x2800}) Put16(sixteen, v);
  for (const Bytes* f : {&eight, &sixteen}) {
    ScopedImage d;
    ASSERT_EQ(Decode(*f, &d.image), 0);
    EXPECT_EQ(d.image.format.ColorBitDepth, 32);
    EXPECT_EQ(Describe(PixelOf(d.image, 0, 0)), "30,20,10,40");
  }
}

// ---- DDS ----

Bytes Dds(uint32_t pfFlags, uint32_t code, int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
          const Bytes& data, uint32_t w = 2) {
  // Magic, then a 124-byte header whose flags 0x1007 mark caps, height, width and pixel format. It
  // holds height 1, width w and 14 zero words, then the 32-byte pixel format (flags,
  // four-character code, bit count, four masks), then 5 zero words. Pixel data follows.
  Bytes f = {'D', 'D', 'S', ' '};
  Put32(f, 124);
  Put32(f, 0x1007);
  Put32(f, 1);  // height
  Put32(f, w);
  for (int i = 0; i < 14; ++i) Put32(f, 0);
  Put32(f, 32);
  Put32(f, pfFlags);
  Put32(f, code);
  Put32(f, static_cast<uint32_t>(bits));
  for (uint32_t m : {r, g, b, a}) Put32(f, m);
  for (int i = 0; i < 5; ++i) Put32(f, 0);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

TEST(Dds, FourCharacterCodesAndMasks) {
  struct Case {
    const char* name;
    Bytes file;
    const char* second;  // pixel (1, 0)
  };
  // Pixel-format flag 0x4 selects the code, 0x40 the RGB masks, 0x1 alpha in the masks and 0x20000
  // luminance. Only pixel (1, 0) is checked, since pixel 0 is zero. Code 23's 0xF81F fills red and
  // blue, and code 27's 0xE3 fills the 3-bit red and 2-bit blue. In a8l8, 0x40 is grey 64 and 0x99
  // is alpha 153. With 0x45 the masks are read and the code is ignored.
  const Case cases[] = {
      {"code_21_argb", Dds(0x4, 21, 0, 0, 0, 0, 0, {0, 0, 0, 0, 1, 2, 3, 4}), "3,2,1,4"},
      {"code_23_565", Dds(0x4, 23, 0, 0, 0, 0, 0, {0, 0, 0x1F, 0xF8}), "255,0,255,255"},
      {"masks_abgr", Dds(0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, {0, 0, 0, 0, 1, 2, 3, 4}), "1,2,3,4"},
      {"rgb_alpha_flags_win_over_code", Dds(0x45, 113, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, {0, 0, 0, 0, 9, 8, 7, 6}),
       "9,8,7,6"},
      // Luminance: the grey level sits under the red mask and shows on all three.
      {"luminance_l8", Dds(0x20000, 0, 8, 0xFF, 0, 0, 0, {0x10, 0x80}), "128,128,128,255"},
      {"luminance_a8l8", Dds(0x20001, 0, 16, 0xFF, 0, 0, 0xFF00, {0, 0, 0x40, 0x99}), "64,64,64,153"},
      {"code_50_l8", Dds(0x4, 50, 0, 0, 0, 0, 0, {0, 0x20}), "32,32,32,255"},
      {"code_51_a8l8", Dds(0x4, 51, 0, 0, 0, 0, 0, {0, 0, 0x30, 0x77}), "48,48,48,119"},
      {"code_27_r3g3b2", Dds(0x4, 27, 0, 0, 0, 0, 0, {0, 0xE3}), "255,0,255,255"},
  };
  for (const Case& c : cases) {
    ScopedImage d;
    ASSERT_EQ(Decode(c.file, &d.image), 0) << c.name;
    EXPECT_EQ(Describe(PixelOf(d.image, 1, 0)), c.second) << c.name;
  }
  ScopedImage d;
  // DXT1 block-compressed data is refused.
  EXPECT_EQ(Decode(Dds(0x4, 0x31545844 /* DXT1 */, 0, 0, 0, 0, 0, Bytes(8, 0)), &d.image), -1);
}

// The header's pitch is the stride of the rows in the file; the image keeps
// rows of its own width, however large a pitch the header claims.
TEST(Dds, PitchIsOnlyTheFilesStride) {
  // Sets flags 0x100F, which adds the pitch flag, and writes height and pitch into the
  // little-endian words at offsets 12 and 20.
  auto withPitch = [](Bytes f, uint32_t pitch, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
      f[8 + i] = static_cast<uint8_t>(0x100F >> (8 * i));  // flags with the pitch flag
      f[12 + i] = static_cast<uint8_t>(height >> (8 * i));
      f[20 + i] = static_cast<uint8_t>(pitch >> (8 * i));
    }
    return f;
  };
  // Two rows of two 4-byte pixels with 4 filler bytes between them, a 12-byte stride.
  const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE, 9, 10, 11, 12, 13, 14, 15, 16};
  ScopedImage two;
  ASSERT_EQ(Decode(withPitch(Dds(0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, rows), 12, 2), &two.image), 0);
  // Row 1 starts 12 bytes in; under these masks its bytes 9, 10, 11, 12 read red 11, green 10,
  // blue 9, alpha 12.
  EXPECT_EQ(Describe(PixelOf(two.image, 0, 1)), "11,10,9,12");
  ScopedImage one;
  // A pitch of 0x10000000 on a one-row file still decodes, and the image pitch stays 2 * 4 = 8.
  ASSERT_EQ(Decode(withPitch(Dds(0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, Bytes(8, 1)), 0x10000000, 1),
                   &one.image),
            0);
  EXPECT_EQ(one.image.pitch, 8);
}

// ---- headers that claim more than the file holds or the budget allows ----

// A DDS file of w x h 32-bit pixels with `rows` rows of data.
Bytes DdsSized(uint32_t w, uint32_t h, size_t rows) {
  // Gives data of `rows` rows of w 4-byte pixels, then overwrites the height word with h.
  Bytes f = Dds(0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, Bytes(rows * w * 4, 0x55), w);
  for (int i = 0; i < 4; ++i) f[12 + i] = static_cast<uint8_t>(h >> (8 * i));
  return f;
}

// RLE8 that ends at once: a compressed file may be small whatever its size.
const Bytes kRleEnd = {0, 1};

// The BMP cases: 64 x 64 8-bit needing 4096 bytes but given 640, and a 16000-square header with no
// data. A 3 x 2 24-bit file with only one padded 12-byte row. RLE8 of 16000 square, over budget
// though its data is 2 bytes, and RLE8 40000 wide. Then a 100 x 100 24-bit TGA needing 30000 bytes
// but given 3000, and DDS files of 8192 square with no rows and of 2 x 3 with two.
INSTANTIATE_TEST_SUITE_P(
    HeaderClaims, Rejected,
    ::testing::Values(RejectCase{"bmp_rows_past_end", BmpFile(64, 64, 8, 0, GreyPalette(256), Bytes(64 * 10, 1))},
                      RejectCase{"bmp_header_of_16000_square", BmpFile(16000, 16000, 8, 0, GreyPalette(256), {})},
                      RejectCase{"bmp_24_bit_last_row_missing", BmpFile(3, 2, 24, 0, {}, Bytes(12, 7))},
                      RejectCase{"bmp_rle8_16000_square_over_budget",
                                 BmpFile(16000, 16000, 8, 1, GreyPalette(256), kRleEnd)},
                      RejectCase{"bmp_wider_than_a_graph", BmpFile(40000, 1, 8, 1, GreyPalette(256), kRleEnd)},
                      RejectCase{"tga_rows_past_end", Padded(TgaHeader(2, 100, 100, 24, 0), 300 * 10)},
                      RejectCase{"dds_header_of_8192_square", DdsSized(8192, 8192, 0)},
                      RejectCase{"dds_rows_past_end", DdsSized(2, 3, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// A 24-bit file whose last row lacks only its padding is whole.
TEST(Bmp, LastRowWithoutItsPaddingDecodes) {
  ScopedImage d;
  // Rows are 3 bytes padded to 4: the bottom row is 1, 2, 3 plus its pad and the top row is 4, 5,
  // 6 with none, 7 bytes in all. The top pixel's blue, green, red bytes give 6,5,4.
  ASSERT_EQ(Decode(BmpFile(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6}), &d.image), 0);
  EXPECT_EQ(Describe(PixelOf(d.image, 0, 0)), "6,5,4,255");
}

TEST(PngSize, AWideStripLoadsAndAHugeSmallFileIsRefusedBeforeItsRows) {
  // A PNG 17000 pixels wide, where each pixel stores red x mod 256, green y and blue 9.
  const Bytes strip = testsupport::PngBytes(17000, 4, 8, PNG_COLOR_TYPE_RGB, [](int y, uint8_t* row) {
    for (int x = 0; x < 17000; ++x) row[x * 3] = uint8_t(x), row[x * 3 + 1] = uint8_t(y), row[x * 3 + 2] = 9;
  });
  ScopedImage wide;
  ASSERT_EQ(Decode(strip, &wide.image), 0);
  EXPECT_EQ(wide.image.width, 17000);
  // Pixel (16999, 3) has red 16999 % 256 = 103.
  EXPECT_EQ(Describe(PixelOf(wide.image, 16999, 3)), std::to_string(16999 % 256) + ",3,9,255");

  // 1-bit grey, 16384 x 16384: a few tens of kilobytes that would need
  // gigabytes once decoded and stored.
  const Bytes huge = testsupport::PngBytes(16384, 16384, 1, PNG_COLOR_TYPE_GRAY, [](int, uint8_t*) {});
  // The file stays under 100000 bytes, so the refusal comes from the claimed size, not from the
  // file's length.
  ASSERT_LT(huge.size(), 100000u);
  ScopedImage refused;
  EXPECT_EQ(Decode(huge, &refused.image), -1);
  EXPECT_EQ(refused.image.pixels, nullptr);
}

// ---- naming and mirroring ----

TEST(CompanionName, LastDotOfTheWholePath) {
  // "_a" goes before the last dot of the whole path, even a dot in a directory name as in a.b\c,
  // and a path with no dot gets "_a" at its end.
  const std::pair<const char*, const char*> cases[] = {
      {"zumbat\\graphic\\car.png", "zumbat\\graphic\\car_a.png"},
      {"noext", "noext_a"},
      {"a.b\\c", "a_a.b\\c"},
      {"x.tar.bmp", "x.tar_a.bmp"},
  };
  for (const auto& [path, want] : cases) {
    char out[64];
    ASSERT_TRUE(gamelib::CompanionAlphaPath(path, out, sizeof out));
    EXPECT_STREQ(out, want) << path;
  }
  char small[8];
  // "abcdef_a.png" needs 13 bytes with its terminator, more than the 8 given, so the call returns
  // false.
  EXPECT_FALSE(gamelib::CompanionAlphaPath("abcdef.png", small, sizeof small));
}

TEST(Mirror, EveryPixelSize) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    // Only PixelByte changes; the masks stay those of the 32-bit format.
    ColorFormat f = gamelib::Argb32Format();
    f.PixelByte = static_cast<uint16_t>(bytes);
    gamelib::DecodedImage img;
    // A 3 x 1 image with pitch 12, room for three 4-byte pixels.
    ASSERT_TRUE(gamelib::AllocateDecodedImage(&img, f, 3, 1, 12));
    for (int i = 0; i < 3 * bytes; ++i) img.pixels[i] = static_cast<uint8_t>(i);
    gamelib::MirrorDecodedImage(&img);
    for (int x = 0; x < 3; ++x) {
      // Pixel x must hold the bytes of pixel 2 - x in their original order; with 2-byte pixels,
      // pixel 0 gets 4, 5.
      for (int b = 0; b < bytes; ++b) EXPECT_EQ(img.pixels[x * bytes + b], (2 - x) * bytes + b) << bytes;
    }
    gamelib::ReleaseDecodedImage(&img);
  }
}

}  // namespace
}  // namespace imagetest
