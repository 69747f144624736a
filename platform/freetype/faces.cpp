// Windows face names and their stand-ins. Games written for Windows ask for
// the faces that ship with it; those map to metric-compatible free faces, so
// that "ＭＳゴシック" lands on a Japanese gothic face rather than a Latin
// default without kana.
#include <string>
#include <vector>

#include "face_text.h"
#include "freetype/faces.h"
#include "iconv/sjis_text.h"

namespace platform {
namespace {

// Monospaced and proportional gothic and mincho faces, each with stand-ins in
// order of preference.
const FaceAlias kAliases[] = {
    {face_text::kMsGothic, {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0},
    {face_text::kMsGothicSpaced, {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0},
    {"MS Gothic", {"IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP"}, 0},
    {face_text::kMsPGothic, {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 0},
    {face_text::kMsPGothicSpaced, {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 0},
    {"MS PGothic", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}, 0},
    {face_text::kMsMincho, {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {face_text::kMsMinchoSpaced, {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {"MS Mincho", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {face_text::kMsPMincho, {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
    {face_text::kMsPMinchoSpaced, {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"}, 1},
};

}  // namespace

// Face names come in UTF-8; the table's are Shift-JIS like the texts games
// pass, and are compared in their UTF-8 form.
const FaceAlias* FindFaceAlias(const std::string& faceUtf8) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> utf8;
    for (const FaceAlias& a : kAliases) utf8.push_back(ShiftJisToUtf8(a.windowsFace));
    return utf8;
  }();
  for (size_t i = 0; i < names.size(); ++i) {
    if (faceUtf8 == names[i]) return &kAliases[i];
  }
  return nullptr;
}

int BitmapStyleOf(const std::string& faceUtf8) {
  const FaceAlias* alias = FindFaceAlias(faceUtf8);
  return alias ? alias->bitmapStyle : -1;
}

}  // namespace platform
