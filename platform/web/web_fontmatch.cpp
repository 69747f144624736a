// Finding a font file in the page, which has no fontconfig: the outline faces
// packed with the page, at the paths Debian installs them at, looked up by
// family. Windows faces are mapped to their stand-ins first; a face the page
// does not carry gets the first packed one, which has the Japanese characters
// every game text needs. A character a font lacks comes from the first packed
// face of kFallbackFamilies that has it, as on the desktop.
#include <string>

#include "freetype/faces.h"
#include "freetype/ft_glyphs.h"
#include "web/web_parts.h"

namespace platform {
namespace {

struct PackedFace {
  const char* family;
  const char* file;
};

const PackedFace kPackedFaces[] = {
    {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

const PackedFace* FindPacked(const std::string& familyUtf8) {
  for (const PackedFace& f : kPackedFaces) {
    if (familyUtf8 == f.family) return &f;
  }
  return nullptr;
}

}  // namespace

std::string FindPackedFontFile(const std::string& faceUtf8, int, bool, int* index) {
  *index = 0;
  if (const FaceAlias* alias = FindFaceAlias(faceUtf8)) {
    for (const char* family : alias->families) {
      if (const PackedFace* f = FindPacked(family)) return f->file;
    }
  }
  if (const PackedFace* f = FindPacked(faceUtf8)) return f->file;
  return kPackedFaces[0].file;
}

std::string FindPackedFallbackFile(uint32_t codePoint, int* index) {
  *index = 0;
  for (const char* family : kFallbackFamilies) {
    const PackedFace* f = FindPacked(family);
    if (f && FontFileHas(f->file, 0, codePoint)) return f->file;
  }
  return {};
}

}  // namespace platform
