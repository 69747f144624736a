// The lock file holds the holder's process id, so that a refused copy can
// name it and bring its window to the front.
#include "posix/posix_system.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define HOST_HAS_CPUID 1
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <zlib.h>

#include <time.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "posix/debug_listener.h"
#include "posix/host_notices.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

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

constexpr size_t kLockNameTail = 40;
// How long a refused copy gives a new holder to write its process id.
constexpr int kHolderReads = 20;
constexpr auto kHolderReadPause = std::chrono::milliseconds(10);

void WriteHolder(int fd) {
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
}

long ReadHolder(int fd) {
  char text[32] = {};
  return pread(fd, text, sizeof text - 1, 0) > 0 ? std::atol(text) : 0;
}

// The executable of a process ("self" or a process id); empty when the
// system does not say.
std::string ExecutableOf(const std::string& process) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/" + process + "/exe", error);
  return error ? std::string() : path.string();
}

// The process that holds the lock, once the file names one that runs this
// same executable. A copy that has just taken the lock writes its id a moment
// later; until then the file may still name an earlier holder, whose id the
// system may since have given to another program, whose window is not the
// one to raise. 0 when no such process is named.
long RunningCopy(int fd) {
  const std::string self = ExecutableOf("self");
  for (int read = 0; read < kHolderReads && !self.empty(); ++read) {
    if (read > 0) std::this_thread::sleep_for(kHolderReadPause);
    const long pid = ReadHolder(fd);
    if (pid > 0 && ExecutableOf(std::to_string(pid)) == self) return pid;
  }
  return 0;
}

bool SafeInLockName(unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; }

}  // namespace

std::string SingleInstanceLockName(const std::string& key, unsigned uid) {
  const size_t slash = key.find_last_of('/');
  std::string tail = key.substr(slash == std::string::npos ? 0 : slash + 1, kLockNameTail);
  for (char& c : tail) {
    if (!SafeInLockName(static_cast<unsigned char>(c))) c = '_';
  }
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(key.data()), static_cast<uInt>(key.size()));
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", crc & 0xFFFFFFFFul);
  return tail + "-" + std::to_string(uid) + "-" + hex + ".lock";
}

PosixSystem::PosixSystem(PosixHostParts parts) : parts_(parts), start_(Clock::now().time_since_epoch().count()) {}

uint32_t PosixSystem::Milliseconds() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
  return static_cast<uint32_t>(now.count());
}

uint64_t PosixSystem::Counter() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

uint64_t PosixSystem::CounterFrequency() { return 1000000000ull; }

void PosixSystem::SleepMs(uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The counter is the monotonic clock in nanoseconds.
void PosixSystem::SleepUntil(uint64_t counter) {
  static_assert(Clock::is_steady, "the counter must be the monotonic clock");
  parts_.sleepUntilNs(counter);
}

MemoryStatus PosixSystem::Memory() {
  MemoryStatus s;
  s.totalPhysical = MeminfoKb("MemTotal") * 1024;
  s.availablePhysical = MeminfoKb("MemAvailable") * 1024;
  s.totalVirtual = s.totalPhysical + MeminfoKb("SwapTotal") * 1024;
  s.availableVirtual = s.availablePhysical + MeminfoKb("SwapFree") * 1024;
  return s;
}

std::string PosixSystem::OsDescription() {
  struct utsname u {};
  std::ostringstream out;
  out << OsReleaseName();
  if (uname(&u) == 0) out << " (" << u.sysname << " " << u.release << " " << u.machine << ")";
  return out.str();
}

OsVersion PosixSystem::Version() {
  OsVersion v;
  v.name = OsReleaseName();
  struct utsname u {};
  if (uname(&u) == 0) {
    v.servicePack = std::string(u.sysname) + " " + u.release;
    // The kernel's version text starts with its build count, "#1 SMP ...".
    if (u.version[0] == '#') v.build = std::atoi(u.version + 1);
  }
  return v;
}

CpuInfo PosixSystem::Cpu() {
  CpuInfo info;
#ifdef HOST_HAS_CPUID
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return info;
  info.hasCpuid = true;
  char vendor[13] = {};
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  info.vendor = vendor;
  if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
    info.hasTsc = (d >> 4) & 1;
    info.hasMmx = (d >> 23) & 1;
  }
  if (static_cast<unsigned>(__get_cpuid_max(0x80000000u, nullptr)) >= 0x80000004u) {
    char brand[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
      unsigned r[4];
      __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
      std::memcpy(brand + leaf * 16, r, 16);
    }
    info.brand = brand;
  }
#endif
  return info;
}

uint64_t PosixSystem::TimeStampCounter() {
#ifdef HOST_HAS_CPUID
  return __rdtsc();
#else
  return 0;
#endif
}

uint32_t PosixSystem::TimerMinimumPeriodMs() {
  struct timespec res {};
  if (clock_getres(CLOCK_MONOTONIC, &res) != 0) return 1;
  const long long ns = static_cast<long long>(res.tv_sec) * 1000000000LL + res.tv_nsec;
  const long long ms = (ns + 999999) / 1000000;
  return ms < 1 ? 1 : static_cast<uint32_t>(ms);
}

std::string PosixSystem::CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool PosixSystem::SetCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string PosixSystem::ProgramIdentity() { return ExecutableOf("self"); }

bool PosixSystem::AcquireSingleInstance(const std::string& key) {
  if (instanceFd_ >= 0) return true;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime && *runtime ? runtime : "/tmp";
  const std::string path = dir + "/" + SingleInstanceLockName(key, getuid());
  // Not through a link: in a folder others may write to (/tmp), one could
  // point the name at a file of the player's.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no place for a lock: do not refuse to start
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const long holder = RunningCopy(fd);
    AnotherCopyRunning(holder, holder > 0 && parts_.raiseWindowOfProcess && parts_.raiseWindowOfProcess(holder));
    close(fd);
    return false;
  }
  WriteHolder(fd);
  instanceFd_ = fd;
  return true;
}

void PosixSystem::ReleaseSingleInstance() {
  if (instanceFd_ < 0) return;
  flock(instanceFd_, LOCK_UN);
  close(instanceFd_);
  instanceFd_ = -1;
}

// GAMELIB_LOG_STDERR=1 asks for the copy on stderr whether or not a debugger
// is attached.
bool PosixSystem::DebugOutputHeard() { return DebugOutputListenerNow(); }

}  // namespace platform
