// The test system service: a virtual clock that moves only when told to (or
// by SleepMs), scripted host facts, a second instance on request.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace platform {

class FakeSystem : public System {
 public:
  uint32_t Milliseconds() override { return static_cast<uint32_t>(nowUs / 1000); }
  uint64_t Counter() override { return nowUs; }
  uint64_t CounterFrequency() override { return 1000000; }
  void SleepMs(uint32_t ms) override {
    sleeps++;
    nowUs += static_cast<uint64_t>(ms) * 1000;
  }
  MemoryStatus Memory() override { return memory; }
  std::string OsDescription() override { return os; }
  std::string CurrentDirectory() override { return directory; }
  bool SetCurrentDirectory(const std::string& path) override {
    directory = path;
    return true;
  }
  bool AcquireSingleInstance(const std::string&) override { return !anotherInstance; }
  void ReleaseSingleInstance() override {}

  void Advance(uint32_t ms) { nowUs += static_cast<uint64_t>(ms) * 1000; }

  uint64_t nowUs = 0;
  int sleeps = 0;
  MemoryStatus memory{8ull << 30, 4ull << 30, 16ull << 30, 8ull << 30};
  std::string os = "Test OS";
  std::string directory = "/";
  bool anotherInstance = false;
};

}  // namespace platform
