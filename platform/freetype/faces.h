// Windows face names and the free faces that stand in for them: what a host's
// font finder looks for, and which hand-drawn faces draw the small sizes.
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
const FaceAlias* FindFaceAlias(const std::string& faceShiftJis);

// Which hand-drawn style a face name stands for: 0 gothic, 1 mincho, -1 none.
int BitmapStyleOf(const std::string& faceShiftJis);

}  // namespace platform
