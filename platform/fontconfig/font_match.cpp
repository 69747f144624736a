// Finding a font file for a face name (Windows faces are mapped to their
// stand-ins before fontconfig picks the best installed match), and for a
// character a font's faces lack.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

#include "fontconfig/font_match.h"
#include "freetype/faces.h"

namespace platform {
namespace {

int FontconfigWeight(int weight) {
  if (weight >= 700) return FC_WEIGHT_BOLD;
  if (weight >= 600) return FC_WEIGHT_DEMIBOLD;
  if (weight >= 500) return FC_WEIGHT_MEDIUM;
  if (weight <= 300) return FC_WEIGHT_LIGHT;
  return FC_WEIGHT_REGULAR;
}

// The file and face index of fontconfig's best match for a pattern (which it
// takes), or empty; with a character, only a face that has it.
std::string BestMatch(FcPattern* pattern, uint32_t codePoint, int* index) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (!match) return file;
  FcCharSet* has = nullptr;
  FcChar8* path = nullptr;
  const bool hasIt = codePoint == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                                        FcCharSetHasChar(has, codePoint));
  if (hasIt && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    file = reinterpret_cast<const char*>(path);
    int i = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
    *index = i;
  }
  FcPatternDestroy(match);
  return file;
}

bool Ready() {
  static const bool ready = FcInit();
  return ready;
}

void AddFamily(FcPattern* pattern, const char* family) {
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

}  // namespace

std::string FindFontFile(const std::string& faceUtf8, int weight, bool italic, int* index) {
  if (!Ready()) return {};
  FcPattern* pattern = FcPatternCreate();
  if (const FaceAlias* alias = FindFaceAlias(faceUtf8)) {
    for (const char* family : alias->families) AddFamily(pattern, family);
  }
  AddFamily(pattern, faceUtf8.empty() ? "IPAPGothic" : faceUtf8.c_str());
  // The text is Japanese: among faces that do not match by name, prefer one
  // that has its characters.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FontconfigWeight(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  return BestMatch(pattern, 0, index);
}

std::string FindFallbackFile(uint32_t codePoint, int* index) {
  if (!Ready()) return {};
  FcPattern* pattern = FcPatternCreate();
  for (const char* family : kFallbackFamilies) AddFamily(pattern, family);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codePoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Outlines FreeType draws in one colour: no bitmap or colour picture faces.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern, FC_COLOR, FcFalse);
  return BestMatch(pattern, codePoint, index);
}

}  // namespace platform
