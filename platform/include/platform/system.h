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
  // Sleeps until Counter() reaches counter (at once when it has).
  virtual void SleepUntil(uint64_t counter) = 0;
  virtual MemoryStatus Memory() = 0;
  // Name and build of the operating system, for the start-up log.
  virtual std::string OsDescription() = 0;
  virtual OsVersion Version() = 0;
  virtual CpuInfo Cpu() = 0;
  // The processor's time-stamp counter (0 without one).
  virtual uint64_t TimeStampCounter() = 0;
  // The smallest period the millisecond timer can keep.
  virtual uint32_t TimerMinimumPeriodMs() = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual bool SetCurrentDirectory(const std::string& path) = 0;
  // Takes a per-user lock named after key, held until the process ends or
  // ReleaseSingleInstance is called; false when another process holds it.
  virtual bool AcquireSingleInstance(const std::string& key) = 0;
  virtual void ReleaseSingleInstance() = 0;
  // Whether anyone reads the debugger output (the log's running copy): a
  // debugger attached to the process, or whoever asked the host for the copy.
  virtual bool DebugOutputHeard() = 0;
};

}  // namespace platform
