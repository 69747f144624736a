// Finding a font file for a face name. Games written for Windows ask for the
// faces that ship with it; those are mapped to metric-compatible free faces
// before fontconfig picks the best installed match, so that "ＭＳゴシック"
// lands on a Japanese gothic face rather than a Latin default without kana.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

#include "sdl/ft_glyphs.h"

namespace platform {
namespace {

struct Alias {
  const char* windowsFace;
  const char* families[3];
  int bitmapStyle;  // 0 gothic, 1 mincho: the hand-drawn faces of small sizes
};

// Monospaced and proportional gothic and mincho faces, each with stand-ins in
// order of preference.
const Alias kAliases[] = {
    {"ＭＳゴシック", {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0},
    {"MS Gothic", {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0},
    {"ＭＳＰゴシック", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 0},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 0},
    {"MS PGothic", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 0},
    {"ＭＳ明朝", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {"MS Mincho", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {"ＭＳＰ明朝", {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
};

// Face names are compared as the library gets them (Shift-JIS, like the
// literals here).
const Alias* FindAlias(const std::string& face) {
  for (const Alias& a : kAliases) {
    if (face == a.windowsFace) return &a;
  }
  return nullptr;
}

}  // namespace

int BitmapStyleOf(const std::string& faceShiftJis) {
  const Alias* alias = FindAlias(faceShiftJis);
  return alias ? alias->bitmapStyle : -1;
}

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
  if (const Alias* alias = FindAlias(faceShiftJis)) {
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
