// The real system service: steady clocks, sleeping, host facts from POSIX,
// and a per-user single-instance lock that the kernel drops with the process.
#include "sdl/host_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Reads "Name: value kB" lines, taking the name and number and discarding the rest of each line;
// key is given without its colon. Returns 0 when the key or the file is missing.
uint64_t MeminfoKb(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  std::string name;
  uint64_t value = 0;
  std::string unit;
  while (in >> name >> value) {
    std::getline(in, unit);
    if (name == key + ":") return value;
  }
  return 0;
}

// Takes the first PRETTY_NAME line and drops its 12-character prefix; a value that starts with a
// quote loses its first and last character, so PRETTY_NAME="Name" gives Name. "Linux" when there
// is no such line.
std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string v = line.substr(12);
      if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return "Linux";
}

}  // namespace

HostSystem::HostSystem() : start_(Clock::now().time_since_epoch().count()) {}

uint32_t HostSystem::Milliseconds() {
  // Truncated to 32 bits, so the value wraps about every 49.7 days.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
  return static_cast<uint32_t>(now.count());
}

uint64_t HostSystem::Counter() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

// Counter is in nanoseconds, hence a frequency of one billion.
uint64_t HostSystem::CounterFrequency() { return 1000000000ull; }

void HostSystem::SleepMs(uint32_t ms) {
  // A zero wait gives up the processor once instead of sleeping.
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

MemoryStatus HostSystem::Memory() {
  MemoryStatus s;
  // /proc/meminfo counts in kB; virtual memory is physical memory plus swap.
  s.totalPhysical = MeminfoKb("MemTotal") * 1024;
  s.availablePhysical = MeminfoKb("MemAvailable") * 1024;
  s.totalVirtual = s.totalPhysical + MeminfoKb("SwapTotal") * 1024;
  s.availableVirtual = s.availablePhysical + MeminfoKb("SwapFree") * 1024;
  return s;
}

std::string HostSystem::OsDescription() {
  struct utsname u {};
  std::ostringstream out;
  out << OsReleaseName();
  // The uname fields are added in parentheses only when uname succeeds.
  if (uname(&u) == 0) out << " (" << u.sysname << " " << u.release << " " << u.machine << ")";
  return out.str();
}

std::string HostSystem::CurrentDirectory() {
  char buffer[4096];
  // Empty when getcwd fails, including for a path longer than the buffer.
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool HostSystem::SetCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

// The lock file is named key-uid.lock in XDG_RUNTIME_DIR, or /tmp when unset or empty. A call in a
// process that already holds the lock returns true. flock is exclusive and non-blocking, so a
// second copy gets false at once; O_CLOEXEC keeps child processes from inheriting the descriptor.
bool HostSystem::AcquireSingleInstance(const std::string& key) {
  if (instanceFd_ >= 0) return true;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime && *runtime ? runtime : "/tmp";
  const std::string path = dir + "/" + key + "-" + std::to_string(getuid()) + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: do not refuse to start
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  instanceFd_ = fd;
  return true;
}

void HostSystem::ReleaseSingleInstance() {
  if (instanceFd_ < 0) return;
  flock(instanceFd_, LOCK_UN);
  close(instanceFd_);
  instanceFd_ = -1;
}

}  // namespace platform
