// Vertical blank and scan line emulated from a refresh rate and a clock.
#pragma once

#include <cstdint>

namespace platform {

struct VBlankClock {
  int refresh = 60;
  int visibleLines = 480;

  // The blank lasts about a ninth of the frame: longer than one 1 ms poll step.
  int TotalLines() const { return visibleLines + visibleLines / 8 + 5; }
  uint64_t PeriodUs() const { return 1000000ull / static_cast<uint64_t>(refresh > 0 ? refresh : 60); }
  int LineAt(uint64_t nowUs) const {
    const uint64_t period = PeriodUs();
    return static_cast<int>((nowUs % period) * static_cast<uint64_t>(TotalLines()) / period);
  }
  bool BlankAt(uint64_t nowUs) const { return LineAt(nowUs) >= visibleLines; }
  // The first blank that begins later than t.
  uint64_t NextBlankAfter(uint64_t tUs) const {
    const uint64_t period = PeriodUs();
    const uint64_t lines = static_cast<uint64_t>(TotalLines());
    // The first instant whose line is visibleLines: rounded up.
    const uint64_t offset = (static_cast<uint64_t>(visibleLines) * period + lines - 1) / lines;
    const uint64_t start = tUs / period * period + offset;
    return start > tUs ? start : start + period;
  }
};

}  // namespace platform
