// The test system service: a virtual clock that moves when told to, by
// SleepMs and a little at every read; scripted host facts, a second instance
// on request.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/system.h"

namespace platform {

class FakeSystem : public System {
 public:
  uint32_t Milliseconds() override { return static_cast<uint32_t>(Read() / 1000); }
  uint64_t Counter() override { return Read(); }
  uint64_t CounterFrequency() override { return 1000000; }
  void SleepMs(uint32_t ms) override {
    sleeps++;
    nowUs += static_cast<uint64_t>(ms) * 1000;
    std::this_thread::yield();  // a waiting loop on another thread gets its turn
  }
  void SleepUntil(uint64_t counter) override {
    sleeps++;
    if (counter > nowUs) nowUs = counter;
    std::this_thread::yield();
  }
  MemoryStatus Memory() override { return memory; }
  std::string OsDescription() override { return os; }
  OsVersion Version() override { return version; }
  CpuInfo Cpu() override { return cpu; }
  uint64_t TimeStampCounter() override { return cpu.hasTsc ? nowUs.load() * 3000 : 0; }  // a 3 GHz processor
  uint32_t TimerMinimumPeriodMs() override { return 1; }
  std::string CurrentDirectory() override { return directory; }
  bool SetCurrentDirectory(const std::string& path) override {
    directory = path;
    return true;
  }
  bool AcquireSingleInstance(const std::string& key) override {
    if (anotherInstance) return false;
    instanceKey = key;
    return true;
  }
  void ReleaseSingleInstance() override { instanceKey.clear(); }
  bool DebugOutputHeard() override { return debugOutputHeard; }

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
  bool anotherInstance = false;
  std::string instanceKey;  // held while not empty
  bool debugOutputHeard = false;  // true: the log's copy goes to stderr
};

}  // namespace platform
