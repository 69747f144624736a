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
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/system_operations.h"
#undef PLATFORM_OPERATION

 private:
  PosixHostParts parts_;
  long long start_;
  int instanceFd_ = -1;
};

}  // namespace platform
