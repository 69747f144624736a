// Real files written by ImageMagick decode to the documented format with the
// right pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "image_fixtures.h"
#include "lib/tools.h"

namespace imagetest {
namespace {

// The master picture is 6 x 4, 24 pixels.
constexpr int kW = 6, kH = 4;

// 24 distinct colours (distinct grey levels too) with alpha 40..247.
Rgba MasterPixel(int x, int y) {
  // i counts 0..23 in row order. The odd multipliers keep each channel distinct across all 24
  // pixels, and alpha is 40 + 9i. Pixel 0 is (11, 3, 29, 40), the colour the transparency cases
  // below select.
  const int i = y * kW + x;
  return {(i * 37 + 11) % 256, (i * 91 + 3) % 256, (i * 53 + 29) % 256, 40 + i * 9};
}

const std::string& Master() {
  // Built once per process by the static initialiser: raw RGBA bytes go to the scratch directory
  // and are turned into a 32-bit PNG, whose path every case then converts from.
  static const std::string path = [] {
    std::vector<uint8_t> raw;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Rgba p = MasterPixel(x, y);
        raw.insert(raw.end(), {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b),
                               static_cast<uint8_t>(p.a)});
      }
    }
    WriteFile(ScratchDir() + "/master.rgba", raw);
    Convert("-size 6x4 -depth 8 rgba:master.rgba PNG32:master.png");
    return ScratchDir() + "/master.png";
  }();
  return path;
}

// Master compares all four channels with the master. MasterOpaque compares its colours and takes
// alpha as 255. Reading compares with what Reference reads back from the written file.
enum class Expect { Master, MasterOpaque, Reading };

struct FileCase {
  const char* name;
  const char* args;  // between the master and the output name
  const char* out;
  // bits and bytes are the expected ColorBitDepth and PixelByte.
  int bits, bytes;
  bool alpha;        // the decoded format carries alpha
  Expect expect;     // what the pixels are compared with
  // Largest allowed difference per channel.
  int tolerance;
};

// Lets gtest print a case by its name alone.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// The two transparency cases make rgb(11,3,29), the colour of master pixel (0, 0), transparent,
// and so expect a 32-bit format with alpha.
const FileCase kCases[] = {
    {"png_rgb8", "-alpha off", "PNG24:a.png", 24, 3, false, Expect::MasterOpaque, 0},
    {"png_rgba8", "", "PNG32:b.png", 32, 4, true, Expect::Master, 0},
    {"png_rgb16", "-alpha off", "PNG48:c.png", 24, 3, false, Expect::MasterOpaque, 1},
    {"png_rgba16", "", "PNG64:d.png", 32, 4, true, Expect::Master, 1},
    {"png_interlaced", "-alpha off -interlace PNG", "PNG24:e.png", 24, 3, false, Expect::MasterOpaque, 0},
    {"png_palette8", "-alpha off", "PNG8:f.png", 8, 1, false, Expect::MasterOpaque, 0},
    {"png_palette4", "-alpha off -colors 16 -define png:bit-depth=4", "PNG8:g.png", 8, 1, false, Expect::Reading, 0},
    {"png_palette_trns", "-alpha off -fill 'rgb(11,3,29)' -draw 'point 0,0' -transparent 'rgb(11,3,29)'", "PNG8:h.png",
     32, 4, true, Expect::Reading, 0},
    {"png_rgb_trns", "-alpha off -transparent 'rgb(11,3,29)' -define png:color-type=2", "i.png", 32, 4, true,
     Expect::Reading, 0},
    {"png_grey1", "-alpha off -colorspace Gray -threshold 50% -define png:color-type=0 -define png:bit-depth=1",
     "j.png", 8, 1, false, Expect::Reading, 0},
    {"png_grey2", "-alpha off -colorspace Gray -define png:color-type=0 -define png:bit-depth=2", "k.png", 8, 1,
     false, Expect::Reading, 0},
    {"png_grey4", "-alpha off -colorspace Gray -define png:color-type=0 -define png:bit-depth=4", "l.png", 8, 1,
     false, Expect::Reading, 0},
    {"png_grey8", "-alpha off -colorspace Gray -define png:color-type=0 -define png:bit-depth=8", "m.png", 8, 1,
     false, Expect::Reading, 0},
    {"png_grey16", "-alpha off -colorspace Gray -define png:color-type=0 -define png:bit-depth=16", "n.png", 8, 1,
     false, Expect::Reading, 1},
    {"png_grey_alpha8", "-colorspace Gray -define png:color-type=4 -define png:bit-depth=8", "o.png", 16, 2, false,
     Expect::Reading, 0},
    {"png_grey_alpha16", "-colorspace Gray -define png:color-type=4 -define png:bit-depth=16", "p.png", 16, 2, false,
     Expect::Reading, 1},
    {"jpeg_colour", "-alpha off -quality 95", "q.jpg", 24, 3, false, Expect::Reading, 2},
    {"jpeg_grey", "-alpha off -colorspace Gray", "r.jpg", 8, 1, false, Expect::Reading, 2},
    {"bmp24", "-alpha off", "BMP3:s.bmp", 24, 3, false, Expect::MasterOpaque, 0},
    {"bmp8", "-alpha off -type Palette", "BMP3:t.bmp", 8, 1, false, Expect::MasterOpaque, 0},
    {"bmp8_rle", "-alpha off -type Palette -compress RLE", "BMP3:u.bmp", 8, 1, false, Expect::MasterOpaque, 0},
    {"bmp4", "-alpha off -colors 16 -type Palette", "BMP3:v.bmp", 8, 1, false, Expect::Reading, 0},
    {"bmp1", "-alpha off -monochrome", "BMP3:w.bmp", 24, 3, false, Expect::Reading, 0},
    {"bmp16_555_bitfields", "-alpha off -define bmp:subtype=RGB555", "BMP3:x.bmp", 24, 3, false, Expect::Reading, 1},
    {"bmp16_565_v5", "-alpha off -define bmp:subtype=RGB565", "BMP:y.bmp", 24, 3, false, Expect::Reading, 1},
    {"bmp32_bitfields_v5", "-define bmp:format=bmp4", "BMP:z.bmp", 24, 3, false, Expect::MasterOpaque, 0},
    // This ImageMagick stores bottom-up files top row first, so its files are
    // taken top-down only; the orientations have their own hand-made table.
    {"tga_true", "-alpha off -orient TopLeft", "A.tga", 24, 3, false, Expect::MasterOpaque, 0},
    {"tga_true_alpha", "-orient TopLeft", "B.tga", 32, 4, true, Expect::Master, 0},
    {"tga_true_rle", "-alpha off -orient TopLeft -compress RLE", "C.tga", 24, 3, false, Expect::MasterOpaque, 0},
    {"tga_mapped", "-alpha off -orient TopLeft -type Palette", "D.tga", 24, 3, false, Expect::MasterOpaque, 0},
    {"tga_mapped_rle", "-alpha off -orient TopLeft -type Palette -compress RLE", "E.tga", 24, 3, false,
     Expect::MasterOpaque, 0},
    {"dds_rgb", "-alpha off -define dds:compression=none", "I.dds", 24, 3, false, Expect::MasterOpaque, 0},
    {"dds_argb", "-define dds:compression=none", "J.dds", 32, 4, true, Expect::Master, 0},
};

class DecodeFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(DecodeFiles, FormatAndPixels) {
  // The test needs the convert tool.
  NEED_TOOL("convert");
  const FileCase& c = GetParam();
  // An output may carry a prefix such as PNG24: that picks the writer; the file on disk is named
  // by the part after the colon.
  std::string out = c.out;
  const size_t colon = out.find(':');
  const std::string file = ScratchDir() + "/" + (colon == std::string::npos ? out : out.substr(colon + 1));
  ASSERT_TRUE(Convert("'" + Master() + "' " + c.args + " " + out)) << "convert failed for " << c.name;

  ScopedImage decoded;
  ASSERT_EQ(DecodeFile(file, &decoded.image), 0) << c.name << " was not accepted";
  const gamelib::DecodedImage& img = decoded.image;
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // The decoded format must match the case's bit depth, byte size and whether AlphaMask is set.
  EXPECT_EQ(img.format.ColorBitDepth, c.bits);
  EXPECT_EQ(img.format.PixelByte, c.bytes);
  EXPECT_EQ(img.format.AlphaMask != 0, c.alpha);

  int refW = kW, refH = kH;
  std::vector<Rgba> ref;
  if (c.expect == Expect::Reading) {
    // Only Reading cases need a reference, and it must hold all 24 pixels.
    ref = Reference(file, &refW, &refH);
    ASSERT_EQ(ref.size(), static_cast<size_t>(kW * kH)) << "no reference for " << c.name;
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Rgba want = c.expect == Expect::Reading ? ref[y * kW + x] : MasterPixel(x, y);
      if (c.expect == Expect::MasterOpaque) want.a = 255;
      const Rgba got = PixelOf(img, x, y);
      // When the format carries alpha, a pixel whose expected alpha is 0 skips the colour check;
      // alpha is compared only when the format carries it.
      const bool colour = !c.alpha || want.a != 0;
      // For example, the 16-bit PNG cases accept a difference of 1 per channel and the JPEG cases
      // 2.
      const int t = c.tolerance;
      EXPECT_TRUE((!colour || (std::abs(got.r - want.r) <= t && std::abs(got.g - want.g) <= t &&
                               std::abs(got.b - want.b) <= t)) &&
                  (!c.alpha || std::abs(got.a - want.a) <= t))
          << c.name << " pixel (" << x << "," << y << ") got " << got.r << "," << got.g << "," << got.b << ","
          << got.a << " want " << want.r << "," << want.g << "," << want.b << "," << want.a;
    }
  }
}

// Test names are the case names.
INSTANTIATE_TEST_SUITE_P(Fixtures, DecodeFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 16-entry PNG palette fills the first 16 entries and leaves the rest zero.
TEST(DecodeFilesPalette, SixteenEntryPaletteLeavesTheRestZero) {
  NEED_TOOL("convert");
  // A 16 x 1 black strip with one white point at x = 3, stored as a 4-bit palette PNG.
  ASSERT_TRUE(Convert("-size 16x1 xc:black -fill white -draw 'point 3,0' -colors 16 -define png:bit-depth=4 "
                      "-define png:color-type=3 -type Palette PNG8:pal16.png"));
  ScopedImage d;
  ASSERT_EQ(DecodeFile(ScratchDir() + "/pal16.png", &d.image), 0);
  ASSERT_EQ(d.image.format.PixelByte, 1);
  // Entries 16 to 255 must have all four bytes zero.
  for (int i = 16; i < 256; ++i) {
    const uint8_t* e = d.image.format.Palette[i];
    ASSERT_EQ(e[0] | e[1] | e[2] | e[3], 0) << "palette entry " << i << " is not zero";
  }
  // The white point reads as red 255 and its black neighbour as 0.
  EXPECT_EQ(PixelOf(d.image, 3, 0).r, 255);
  EXPECT_EQ(PixelOf(d.image, 2, 0).r, 0);
}

// The file with its last scan repeated `times` more times before the end.
std::vector<uint8_t> WithRepeatedScan(const std::vector<uint8_t>& jpeg, int times) {
  // Walks JPEG markers from offset 2, past start-of-image. Each segment is 0xFF, a code, then a
  // big-endian length that counts itself. After a start-of-scan (0xDA), entropy data runs to the
  // next 0xFF that is followed neither by 0 nor by a restart code D0..D7. The walk stops at
  // end-of-image (0xD9) or at a byte that starts no marker, and remembers where the last scan
  // began.
  size_t lastScan = 0, i = 2;
  while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xD9) {
    if (jpeg[i + 1] == 0xDA) lastScan = i;
    size_t next = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    if (jpeg[i + 1] == 0xDA) {  // entropy-coded data runs to the next marker
      while (next + 1 < jpeg.size() && !(jpeg[next] == 0xFF && jpeg[next + 1] != 0 &&
                                         (jpeg[next + 1] < 0xD0 || jpeg[next + 1] > 0xD7))) {
        ++next;
      }
    }
    i = next;
  }
  // Copies everything up to the end of the last scan, repeats that scan `times` more times, then
  // closes with end-of-image; with times 0 the file only gets a new ending.
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<long>(i));
  for (int k = 0; k < times; ++k) out.insert(out.end(), jpeg.begin() + static_cast<long>(lastScan), jpeg.begin() + static_cast<long>(i));
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// Every scan of a progressive file is a pass over the whole image: a small
// file of thousands of scans would cost seconds, and is refused.
TEST(DecodeFilesJpeg, ProgressiveScansAreLimited) {
  NEED_TOOL("convert");
  ASSERT_TRUE(Convert("-size 64x64 gradient:red-blue -interlace JPEG prog.jpg"));
  const std::vector<uint8_t> jpeg = ReadFile(ScratchDir() + "/prog.jpg");
  // 0 and 100 extra scans decode, while 1500 must return -1, so the limit lies between 100 and
  // 1500.
  for (const auto& [times, result] : {std::pair{0, 0}, std::pair{100, 0}, std::pair{1500, -1}}) {
    WriteFile(ScratchDir() + "/scans.jpg", WithRepeatedScan(jpeg, times));
    ScopedImage d;
    EXPECT_EQ(DecodeFile(ScratchDir() + "/scans.jpg", &d.image), result) << times << " repeated scans";
  }
}

}  // namespace
}  // namespace imagetest
