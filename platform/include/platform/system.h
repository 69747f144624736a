// System service: clocks, sleeping, host facts, the single-instance guard.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct MemoryStatus {
  uint64_t totalPhysical = 0;
  uint64_t availablePhysical = 0;
  uint64_t totalVirtual = 0;
  uint64_t availableVirtual = 0;
};

class System {
 public:
  virtual ~System() = default;
  // Millisecond clock of the multimedia timer: 32 bits, wraps.
  virtual uint32_t Milliseconds() = 0;
  // High-resolution counter and its ticks per second.
  virtual uint64_t Counter() = 0;
  virtual uint64_t CounterFrequency() = 0;
  // Sleeps at least ms milliseconds; 0 yields the processor.
  virtual void SleepMs(uint32_t ms) = 0;
  virtual MemoryStatus Memory() = 0;
  // Name and build of the operating system, for the start-up log.
  virtual std::string OsDescription() = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual bool SetCurrentDirectory(const std::string& path) = 0;
  // Takes a per-user lock named after key, held until the process ends or
  // ReleaseSingleInstance is called; false when another process holds it.
  virtual bool AcquireSingleInstance(const std::string& key) = 0;
  virtual void ReleaseSingleInstance() = 0;
};

}  // namespace platform
