#include "core/system_info.h"

#include "core/log.h"
#include "core_text.h"
#include "platform/services.h"
#include "platform/system.h"

namespace gamelib {
namespace {

constexpr const char* kLibraryVersion = "1.00";

// Time-stamp counter cycles over 100 ms of the millisecond timer.
uint64_t MeasureCycles() {
  platform::System& sys = platform::SystemService();
  const uint32_t start = sys.Milliseconds();
  const uint64_t first = sys.TimeStampCounter();
  while (sys.Milliseconds() - start < 100) sys.SleepMs(1);
  return sys.TimeStampCounter() - first;
}

void LogProcessor() {
  const platform::CpuInfo cpu = platform::SystemService().Cpu();
  // The clock is measured for the log alone (nothing reads it), so with the
  // log off its 100 ms are not spent.
  if (cpu.hasCpuid && cpu.hasTsc && LogEnabled()) {
    const uint64_t count = MeasureCycles();
    const int mhz = static_cast<int>(count * 0.00001);
    LogFormat(core_text::kCpuSpeed, mhz * 0.001);
    Facts().cpuClockHz = count * 10;
  }
  if (!cpu.hasCpuid) {
    LogText(core_text::kNoCpuid);
  } else if (!cpu.hasMmx) {
    LogText(core_text::kNoMmx);
  } else {
    LogText(core_text::kUsingMmx);
    Facts().mmxUsable = 1;
  }
  if (!cpu.hasCpuid) return;
  LogText(core_text::kCpuVendor);
  LogData(cpu.vendor.substr(0, 12).c_str());
  LogData("\n");
  if (!cpu.brand.empty()) LogFormat(core_text::kCpuName, cpu.brand.c_str());
}

}  // namespace

void LogSystemInformation() {
  LogText(core_text::kSystemInfo);
  LogIndent();
  LogFormat(core_text::kLibraryVersion, kLibraryVersion);
  const platform::OsVersion os = platform::SystemService().Version();
  LogText(core_text::kOs);
  LogFormat(core_text::kOsVersion, os.name.c_str(), os.build, os.servicePack.c_str());
  LogProcessor();
  LogUnindent();
}

}  // namespace gamelib
