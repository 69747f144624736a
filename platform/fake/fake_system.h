// The test system service: a virtual clock that moves when told to, by
// SleepMs and a little at every read; scripted host facts and program
// identity, a second instance on request.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/system.h"

namespace platform {

class FakeSystem : public System {
 public:
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/system_operations.h"
#undef PLATFORM_OPERATION

  void Advance(uint32_t ms) { nowUs += static_cast<uint64_t>(ms) * 1000; }
  uint64_t Read() { return nowUs.fetch_add(stepUsPerRead) + stepUsPerRead; }

  // Each clock read moves the clock on by stepUsPerRead, so that loops that
  // wait for time to pass (the library's start-up pumps for 200 ms) end
  // without a real wait. A test that needs a frozen clock sets it to 0.
  std::atomic<uint64_t> nowUs{0};
  uint64_t stepUsPerRead = 10;
  std::atomic<int> sleeps{0};
  MemoryStatus memory{8ull << 30, 4ull << 30, 16ull << 30, 8ull << 30};
  std::string os = "Test OS";
  OsVersion version{"Test OS", 1234, "r1"};
  CpuInfo cpu{true, "TestVendorID", "Test Processor 3.00GHz", true, true};
  std::string directory = "/";
  std::string programIdentity;  // empty: the host cannot tell
  bool anotherInstance = false;
  std::string instanceKey;  // held while not empty
  bool debugOutputHeard = false;  // true: the log's copy goes to stderr
};

}  // namespace platform
