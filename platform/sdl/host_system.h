/*
 * Declares the POSIX system service: clocks in milliseconds and nanoseconds, sleeping, memory and
 * OS facts, the working directory, and a single-instance lock whose descriptor instanceFd_ holds,
 * -1 while no lock is held; AcquireSingleInstance sets it and ReleaseSingleInstance closes it.
 */
#pragma once

#include "platform/system.h"

namespace platform {

class HostSystem : public System {
 public:
  HostSystem();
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
  long long start_;
  int instanceFd_ = -1;
};

}  // namespace platform
