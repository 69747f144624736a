// The system service on POSIX: steady clocks, sleeping, host facts, and a
// per-user single-instance lock, one per program, that the kernel drops with
// the process.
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

// The lock file's name for key and the user uid: the key's last path part,
// with every byte but letters, digits, '.', '_' and '-' made '_' and cut to
// 40 bytes, for a reader of the folder; then the user and the CRC-32 of the
// whole key, which tells apart keys that read alike.
std::string SingleInstanceLockName(const std::string& key, unsigned uid);

// The program's identity is the executable's path as the kernel has it
// (/proc/self/exe). The single-instance lock file lies in XDG_RUNTIME_DIR
// (else /tmp), named after the key by SingleInstanceLockName.
// GAMELIB_LOG_STDERR=1 asks for the log's copy on stderr whether or not a
// debugger is attached.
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
