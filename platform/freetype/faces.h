// Windows face names and the free faces that stand in for them: what a host's
// font finder looks for, and which hand-drawn faces draw the small sizes; and
// the faces that draw what a font's own face lacks.
#pragma once

#include <string>

namespace platform {

// A Windows face name (Shift-JIS) and the free faces that stand in for it, in
// order of preference.
struct FaceAlias {
  const char* windowsFace;
  const char* families[3];
  int bitmapStyle;  // 0 gothic, 1 mincho: the hand-drawn faces of small sizes
};
// The alias of a face name given in UTF-8; null when it is no Windows face.
const FaceAlias* FindFaceAlias(const std::string& faceUtf8);

// Which hand-drawn style a face name (UTF-8) stands for: 0 gothic, 1 mincho,
// -1 none.
int BitmapStyleOf(const std::string& faceUtf8);

// The faces asked first for a character that a font of code points lacks, in
// order: Latin, Greek, Cyrillic and symbols, then Japanese. Every host prefers
// them, so that the desktop and the page draw such characters alike.
inline constexpr const char* kFallbackFamilies[] = {"DejaVu Sans", "IPAGothic"};

}  // namespace platform
