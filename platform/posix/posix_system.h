// The system service on POSIX: steady clocks, sleeping, host facts, and a
// per-user single-instance lock that the kernel drops with the process.
#pragma once

#include <cstdint>

#include "platform/system.h"
#include "posix/monotonic_sleep.h"

namespace platform {

// What a host does its own way, or adds to what POSIX has.
struct PosixHostParts {
  // Sleeps to a point of the monotonic clock in nanoseconds (the counter).
  void (*sleepUntilNs)(uint64_t ns) = SleepUntilMonotonicNs;
  // Brings the window of the process pid to the front; false when it cannot.
  // Null where no other program's window can be reached.
  bool (*raiseWindowOfProcess)(long pid) = nullptr;
};

class PosixSystem : public System {
 public:
  explicit PosixSystem(PosixHostParts parts = {});
  uint32_t Milliseconds() override;
  uint64_t Counter() override;
  uint64_t CounterFrequency() override;
  void SleepMs(uint32_t ms) override;
  void SleepUntil(uint64_t counter) override;
  MemoryStatus Memory() override;
  std::string OsDescription() override;
  OsVersion Version() override;
  CpuInfo Cpu() override;
  uint64_t TimeStampCounter() override;
  uint32_t TimerMinimumPeriodMs() override;
  std::string CurrentDirectory() override;
  bool SetCurrentDirectory(const std::string& path) override;
  bool AcquireSingleInstance(const std::string& key) override;
  void ReleaseSingleInstance() override;
  // GAMELIB_LOG_STDERR=1 asks for the copy on stderr whether or not a debugger
  // is attached.
  bool DebugOutputHeard() override;

 private:
  PosixHostParts parts_;
  long long start_;
  int instanceFd_ = -1;
};

}  // namespace platform
