// Float to integer as the game does it: toward zero. Values beyond the int range
// (a car left falling for a very long time) saturate instead of being undefined.
#pragma once

#include <climits>

inline int Trunc(double value) {
  if (!(value == value)) return 0;  // NaN
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}
