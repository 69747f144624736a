// Where a picture goes in an output area (a window's client area, a whole
// display): crisp pixels, centred, the rest black.
#pragma once

#include <algorithm>

namespace platform {

struct PlacedPicture {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest whole-number scale that fits; where not even the picture's own
// size fits, the largest size that keeps its pixels square (one factor across
// and down). Centred either way.
inline PlacedPicture FitPicture(int pictureWidth, int pictureHeight, int outWidth, int outHeight) {
  PlacedPicture p;
  if (pictureWidth <= 0 || pictureHeight <= 0 || outWidth <= 0 || outHeight <= 0) return p;
  const int scale = std::min(outWidth / pictureWidth, outHeight / pictureHeight);
  if (scale >= 1) {
    p.width = scale * pictureWidth;
    p.height = scale * pictureHeight;
  } else if (static_cast<long long>(outWidth) * pictureHeight <= static_cast<long long>(outHeight) * pictureWidth) {
    p.width = outWidth;
    p.height = std::max(1, static_cast<int>((static_cast<long long>(outWidth) * pictureHeight + pictureWidth / 2) / pictureWidth));
  } else {
    p.height = outHeight;
    p.width = std::max(1, static_cast<int>((static_cast<long long>(outHeight) * pictureWidth + pictureHeight / 2) / pictureHeight));
  }
  p.x = (outWidth - p.width) / 2;
  p.y = (outHeight - p.height) / 2;
  return p;
}

}  // namespace platform
