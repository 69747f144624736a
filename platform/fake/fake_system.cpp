/*
 * Implements the system service over a virtual microsecond clock. Every time query goes through
 * Read, which moves the clock on, and sleeps jump it forward instead of waiting. Host facts come
 * back as the test set them.
 */
#include "fake_system.h"

#include <thread>

namespace platform {

uint32_t FakeSystem::Milliseconds() { return static_cast<uint32_t>(Read() / 1000); }

uint64_t FakeSystem::Counter() { return Read(); }

// One counter tick is a microsecond, so Counter and Milliseconds agree: a reading of 2500 is 2 ms.
uint64_t FakeSystem::CounterFrequency() { return 1000000; }

void FakeSystem::SleepMs(uint32_t ms) {
  sleeps++;
  nowUs += static_cast<uint64_t>(ms) * 1000;
  // SleepMs moves the clock even with stepUsPerRead at 0.
  std::this_thread::yield();  // a waiting loop on another thread gets its turn
}

void FakeSystem::SleepUntil(uint64_t counter) {
  sleeps++;
  // A target already passed leaves the clock alone; it never moves back.
  if (counter > nowUs) nowUs = counter;
  std::this_thread::yield();
}

MemoryStatus FakeSystem::Memory() { return memory; }

std::string FakeSystem::OsDescription() { return os; }

OsVersion FakeSystem::Version() { return version; }

CpuInfo FakeSystem::Cpu() { return cpu; }

uint64_t FakeSystem::TimeStampCounter() { return cpu.hasTsc ? nowUs.load() * 3000 : 0; }  // a 3 GHz processor

uint32_t FakeSystem::TimerMinimumPeriodMs() { return 1; }

std::string FakeSystem::CurrentDirectory() { return directory; }

bool FakeSystem::SetCurrentDirectory(const std::string& path) {
  directory = path;
  return true;
}

std::string FakeSystem::ProgramIdentity() { return programIdentity; }

bool FakeSystem::AcquireSingleInstance(const std::string& key) {
  if (anotherInstance) return false;
  instanceKey = key;
  return true;
}

void FakeSystem::ReleaseSingleInstance() { instanceKey.clear(); }

bool FakeSystem::DebugOutputHeard() { return debugOutputHeard; }

}  // namespace platform
