// The system information block of the start-up log and what it measured.
#pragma once

#include <cstdint>

namespace gamelib {

struct SystemFacts {
  int mmxUsable = 0;
  uint64_t cpuClockHz = 0;  // measured only while the log is on
  uint32_t directXVersion = 0x70000;  // recorded, never probed
};

SystemFacts& Facts();
void LogSystemInformation();

}  // namespace gamelib
