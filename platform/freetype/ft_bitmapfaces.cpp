// Hand-drawn bitmap faces for small sizes. The Japanese system faces games ask
// for carry bitmaps drawn pixel by pixel for their small sizes; outlines
// scaled that small are a blur. Debian ships such bitmaps: Misaki at 8 pixels
// (its variant with taller half-width letters), M+ at 10, Shinonome at 12, 14
// and 16. Most are PCF files that fontconfig does not index, their codes being
// JIS rather than Unicode, so they are named here by their installed paths.
#include <unistd.h>

#include <cstring>

#include "freetype/faces.h"
#include "freetype/ft_glyphs.h"

namespace platform {
namespace {

constexpr const char* kMisc = "/usr/share/fonts/X11/misc/";
constexpr const char* kMisaki = "/usr/share/fonts/truetype/misaki/";

struct BitmapSet {
  int pixelSize;
  bool mincho;
  // Regular and bold files for full-width, Latin and half-width kana
  // characters; a null name is a part the set does not have.
  struct Part {
    const char* dir;
    const char* regular;
    const char* bold;
    BitmapCodes codes;
  } parts[3];
};

const BitmapSet kSets[] = {
    {8, false, {{kMisaki, "misaki_gothic_2nd.ttf", nullptr, BitmapCodes::Unicode}}},
    {8, true, {{kMisaki, "misaki_mincho.ttf", nullptr, BitmapCodes::Unicode}}},
    {10,
     false,
     {{kMisc, "mplus_j10r.pcf.gz", "mplus_j10b.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "mplus_j10r-iso.pcf.gz", "mplus_j10b-iso.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "mplus_j10r-jisx0201.pcf.gz", "mplus_j10b-jisx0201.pcf.gz", BitmapCodes::Jis0201}}},
    {12,
     false,
     {{kMisc, "shnmk12.pcf.gz", "shnmk12b.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "shnm6x12a.pcf.gz", "shnm6x12ab.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "shnm6x12r.pcf.gz", "shnm6x12rb.pcf.gz", BitmapCodes::Jis0201}}},
    {12,
     true,
     {{kMisc, "shnmk12min.pcf.gz", "shnmk12minb.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "shnm6x12a.pcf.gz", "shnm6x12ab.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "shnm6x12r.pcf.gz", "shnm6x12rb.pcf.gz", BitmapCodes::Jis0201}}},
    {14,
     false,
     {{kMisc, "shnmk14.pcf.gz", "shnmk14b.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "shnm7x14a.pcf.gz", "shnm7x14ab.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "shnm7x14r.pcf.gz", "shnm7x14rb.pcf.gz", BitmapCodes::Jis0201}}},
    {14,
     true,
     {{kMisc, "shnmk14min.pcf.gz", "shnmk14minb.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "shnm7x14a.pcf.gz", "shnm7x14ab.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "shnm7x14r.pcf.gz", "shnm7x14rb.pcf.gz", BitmapCodes::Jis0201}}},
    {16,
     false,
     {{kMisc, "shnmk16.pcf.gz", "shnmk16b.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "shnm8x16a.pcf.gz", "shnm8x16ab.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "shnm8x16r.pcf.gz", "shnm8x16rb.pcf.gz", BitmapCodes::Jis0201}}},
    {16,
     true,
     {{kMisc, "shnmk16min.pcf.gz", "shnmk16minb.pcf.gz", BitmapCodes::Jis0208},
      {kMisc, "shnm8x16a.pcf.gz", "shnm8x16ab.pcf.gz", BitmapCodes::Unicode},
      {kMisc, "shnm8x16r.pcf.gz", "shnm8x16rb.pcf.gz", BitmapCodes::Jis0201}}},
};

// The set of the style drawn for the cell height, or for one pixel less: a
// cell a pixel taller than the bitmaps only spaces the lines further apart.
const BitmapSet* FindSet(int height, bool mincho) {
  for (const BitmapSet& s : kSets) {
    if (s.mincho == mincho && s.pixelSize == height) return &s;
  }
  for (const BitmapSet& s : kSets) {
    if (s.mincho == mincho && s.pixelSize == height - 1) return &s;
  }
  return nullptr;
}

bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

std::vector<BitmapFile> FindBitmapFiles(const std::string& faceUtf8, int height, int weight, bool italic) {
  const int style = BitmapStyleOf(faceUtf8);
  // Bitmaps are drawn upright: slanted text keeps the outlines.
  if (style < 0 || italic) return {};
  const BitmapSet* set = FindSet(height, style == 1);
  if (!set) return {};
  std::vector<BitmapFile> files;
  for (const BitmapSet::Part& part : set->parts) {
    if (!part.regular) continue;
    const bool bold = weight >= 600 && part.bold;
    const std::string path = std::string(part.dir) + (bold ? part.bold : part.regular);
    // Without its full-width part a set is not the face asked for.
    if (!Readable(path)) {
      if (files.empty()) return {};
      continue;
    }
    files.push_back({path, part.codes, set->pixelSize, bold});
  }
  return files;
}

}  // namespace platform
