// Windows face names and their stand-ins. Games written for Windows ask for
// the faces that ship with it; those map to metric-compatible free faces, so
// that "ＭＳゴシック" lands on a Japanese gothic face rather than a Latin
// default without kana.
#include <string>

#include "face_text.h"
#include "freetype/faces.h"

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

// Face names are compared as the library gets them (Shift-JIS, like the
// literals here).
const FaceAlias* FindFaceAlias(const std::string& face) {
  for (const FaceAlias& a : kAliases) {
    if (face == a.windowsFace) return &a;
  }
  return nullptr;
}

int BitmapStyleOf(const std::string& faceShiftJis) {
  const FaceAlias* alias = FindFaceAlias(faceShiftJis);
  return alias ? alias->bitmapStyle : -1;
}

}  // namespace platform
