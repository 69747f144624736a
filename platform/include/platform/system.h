// System service: clocks, sleeping, host facts, the single-instance guard.
#pragma once

#include <cstdint>
#include <string>

#include "platform/operations.h"

namespace platform {

struct MemoryStatus {
  uint64_t totalPhysical = 0;
  uint64_t availablePhysical = 0;
  uint64_t totalVirtual = 0;
  uint64_t availableVirtual = 0;
};

// The host's own version information, for the start-up log.
struct OsVersion {
  std::string name;
  int build = 0;
  std::string servicePack;  // further release text
};

// What the processor identification instruction tells; hasCpuid false where
// the processor has none (every other field is then empty).
struct CpuInfo {
  bool hasCpuid = false;
  std::string vendor;  // 12 characters
  std::string brand;   // up to 48 characters, may be empty
  bool hasTsc = false;
  bool hasMmx = false;
};

// Each operation, with what it does, is one line of system_operations.h.
class System {
 public:
  virtual ~System() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/system_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
