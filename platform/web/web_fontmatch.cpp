// Finding a font file for a face name in the page, which has no fontconfig:
// the outline faces packed with the page, at the paths Debian installs them
// at, looked up by family. Windows faces are mapped to their stand-ins first;
// a face the page does not carry gets the first packed one, which has the
// Japanese characters every game text needs.
#include <string>

#include "freetype/faces.h"
#include "iconv/sjis_text.h"
#include "web/web_parts.h"

namespace platform {
namespace {

struct PackedFace {
  const char* family;
  const char* file;
};

const PackedFace kPackedFaces[] = {
    {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
};

const PackedFace* FindPacked(const std::string& familyUtf8) {
  for (const PackedFace& f : kPackedFaces) {
    if (familyUtf8 == f.family) return &f;
  }
  return nullptr;
}

}  // namespace

std::string FindPackedFontFile(const std::string& faceShiftJis, int weight, bool italic, int* index) {
  *index = 0;
  if (const FaceAlias* alias = FindFaceAlias(faceShiftJis)) {
    for (const char* family : alias->families) {
      if (const PackedFace* f = FindPacked(family)) return f->file;
    }
  }
  if (const PackedFace* f = FindPacked(ShiftJisToUtf8(faceShiftJis))) return f->file;
  return kPackedFaces[0].file;
}

}  // namespace platform
