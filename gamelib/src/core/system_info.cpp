#include "core/system_info.h"

#include "core/log.h"
#include "platform/services.h"
#include "platform/system.h"

namespace gamelib {
namespace {

constexpr const char* kLibraryVersion = "1.00";

// Time-stamp counter cycles over 100 ms of the millisecond timer.
uint64_t MeasureCycles() {
  platform::System& sys = platform::Sys();
  const uint32_t start = sys.Milliseconds();
  const uint64_t first = sys.TimeStampCounter();
  while (sys.Milliseconds() - start < 100) sys.SleepMs(1);
  return sys.TimeStampCounter() - first;
}

void LogProcessor() {
  const platform::CpuInfo cpu = platform::Sys().Cpu();
  // The clock is measured for the log alone (nothing reads it), so with the
  // log off its 100 ms are not spent.
  if (cpu.hasCpuid && cpu.hasTsc && LogEnabled()) {
    const uint64_t count = MeasureCycles();
    const int mhz = static_cast<int>(count * 0.00001);
    LogFormat("ＣＰＵ動作速度：大体%.2fGHz", mhz * 0.001);
    Facts().cpuClockHz = count * 10;
  }
  if (!cpu.hasCpuid) {
    LogText("ＣＰＵＩＤ命令は使えません\n");
  } else if (!cpu.hasMmx) {
    LogText("ＭＭＸは使えません\n");
  } else {
    LogText("ＭＭＸ命令を使用します\n");
    Facts().mmxUsable = 1;
  }
  if (!cpu.hasCpuid) return;
  LogText("ＣＰＵベンダ：");
  LogText(cpu.vendor.substr(0, 12).c_str());
  LogText("\n");
  if (!cpu.brand.empty()) LogFormat("ＣＰＵ名：%s", cpu.brand.c_str());
}

}  // namespace

void LogSystemInformation() {
  LogText("システムの情報を出力します\n");
  LogIndent();
  LogFormat("ゲームライブラリ Ver%s", kLibraryVersion);
  const platform::OsVersion os = platform::Sys().Version();
  LogText("ＯＳ  ");
  LogFormat("%s ( Build %d %s )", os.name.c_str(), os.build, os.servicePack.c_str());
  LogProcessor();
  LogUnindent();
}

}  // namespace gamelib
