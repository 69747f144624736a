// Finding a font file for a face name: Windows faces are mapped to their
// stand-ins before fontconfig picks the best installed match.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

#include "fontconfig/font_match.h"
#include "freetype/faces.h"
#include "iconv/sjis_text.h"

namespace platform {
namespace {

int FontconfigWeight(int weight) {
  if (weight >= 700) return FC_WEIGHT_BOLD;
  if (weight >= 600) return FC_WEIGHT_DEMIBOLD;
  if (weight >= 500) return FC_WEIGHT_MEDIUM;
  if (weight <= 300) return FC_WEIGHT_LIGHT;
  return FC_WEIGHT_REGULAR;
}

}  // namespace

std::string FindFontFile(const std::string& faceShiftJis, int weight, bool italic, int* index) {
  static bool ready = FcInit();
  if (!ready) return {};
  FcPattern* pattern = FcPatternCreate();
  const std::string faceUtf8 = ShiftJisToUtf8(faceShiftJis);
  if (const FaceAlias* alias = FindFaceAlias(faceShiftJis)) {
    for (const char* family : alias->families) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
  }
  if (!faceUtf8.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceUtf8.c_str()));
  } else {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("IPAPGothic"));
  }
  // The text is Japanese: among faces that do not match by name, prefer one
  // that has its characters.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FontconfigWeight(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = reinterpret_cast<const char*>(path);
    }
    int i = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
    *index = i;
    FcPatternDestroy(match);
  }
  return file;
}

}  // namespace platform
