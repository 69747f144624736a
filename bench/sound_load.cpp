// What loading one sound file just under 1 MB costs, by sample rate: the
// memory the process gains (at its peak during the load, and kept after it)
// and the time the load takes, on the clock and in processor time. Each row
// loads in a process of its own, so that one row's peak is not another's.
// The files are WAVE files of 8-bit PCM and of A-law (which decodes to 16-bit
// samples), mono, a tone with a little noise; the mixer is the real one at
// 44.1 kHz on a virtual clock. Run it on a release build:
//
//     build/bench/bench_sound_load
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "fake_audio.h"
#include "platform/host_services.h"
#include "process_memory.h"
#include "sound/sound_decoder.h"
#include "sound/sound_device.h"

namespace {

constexpr size_t kFileBytes = 1000 * 1000;
constexpr size_t kHeaderBytes = 46;  // RIFF, WAVE, an 18-byte fmt, the data header
constexpr int kRates[] = {100, 200, 500, 1000, 2000, 4000, 8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000};
constexpr int kPcm = 1, kALaw = 6;

struct Row {
  int loaded = 0;
  double peakMb = 0, keptMb = 0, wallMs = 0, cpuMs = 0;
};

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutId(std::vector<uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A-law code of a 16-bit sample (G.711).
uint8_t ALawOf(int sample) {
  const int sign = sample >= 0 ? 0x80 : 0;
  int magnitude = std::min(sample >= 0 ? sample : -sample - 1, 32767) >> 3;
  int exponent = 0;
  if (magnitude >= 32) {
    exponent = 1;
    while (magnitude >= 64 && exponent < 7) magnitude >>= 1, ++exponent;
  }
  const int mantissa = exponent == 0 ? magnitude >> 1 : (magnitude >> 1) & 0x0F;
  return static_cast<uint8_t>((sign | (exponent << 4) | mantissa) ^ 0x55);
}

std::vector<uint8_t> WaveFile(int tag, int rate) {
  const size_t frames = kFileBytes - kHeaderBytes;
  std::vector<uint8_t> b;
  PutId(b, "RIFF");
  Put32(b, static_cast<uint32_t>(kFileBytes - 8));
  PutId(b, "WAVE");
  PutId(b, "fmt ");
  Put32(b, 18);
  Put16(b, static_cast<uint32_t>(tag));
  Put16(b, 1);
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate));
  Put16(b, 1);
  Put16(b, 8);
  Put16(b, 0);
  PutId(b, "data");
  Put32(b, static_cast<uint32_t>(frames));
  uint32_t noise = 1;
  for (size_t i = 0; i < frames; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const int sample =
        static_cast<int>(12000 * std::sin(static_cast<double>(i) * 0.7)) + static_cast<int>(noise >> 24) * 8;
    b.push_back(tag == kPcm ? static_cast<uint8_t>(128 + sample / 256) : ALawOf(sample));
  }
  return b;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// In a child: the device opened, the high-water mark put back to what the
// process holds now, then the file read and loaded.
Row LoadInThisProcess(const std::string& path) {
  gamelib::SetLogEnabled(false);
  platform::Install(platform::SdlServices());
  platform::ServiceSet fake;
  fake.audio = new platform::FakeAudio();
  platform::Install(fake);
  gamelib::InitSoundDevice();
  benchmemory::ResetPeak();
  const double baseKb = benchmemory::StatusKb("VmRSS:");
  const double cpu0 = CpuMs();
  const auto wall0 = std::chrono::steady_clock::now();
  std::vector<uint8_t>* image = new std::vector<uint8_t>;
  {
    std::ifstream in(path, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const SoundHandle h = gamelib::LoadSoundFromImage(image->data(), image->size(), 3);
  delete image;
  Row row;
  row.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
  row.cpuMs = CpuMs() - cpu0;
  row.loaded = h != -1;
  row.peakMb = (benchmemory::StatusKb("VmHWM:") - baseKb) / 1024;
  row.keptMb = (benchmemory::StatusKb("VmRSS:") - baseKb) / 1024;
  return row;
}

}  // namespace

int main() {
  const std::string path = "/tmp/bench_sound_load_" + std::to_string(getpid()) + ".wav";
  std::printf("%-8s %-7s %-8s %10s %10s %9s %9s\n", "rate", "samples", "result", "peak MB", "kept MB", "wall ms",
              "cpu ms");
  double worstPeak = 0, worstWall = 0, worstCpu = 0;
  for (const int tag : {kPcm, kALaw}) {
    for (const int rate : kRates) {
      const std::vector<uint8_t> file = WaveFile(tag, rate);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
      const Row r = benchmemory::InChild<Row>([&] { return LoadInThisProcess(path); });
      std::printf("%-8d %-7s %-8s %10.1f %10.1f %9.1f %9.1f\n", rate, tag == kPcm ? "PCM 8" : "A-law",
                  r.loaded ? "loaded" : "refused", r.peakMb, r.keptMb, r.wallMs, r.cpuMs);
      worstPeak = std::max(worstPeak, r.peakMb);
      worstWall = std::max(worstWall, r.wallMs);
      worstCpu = std::max(worstCpu, r.cpuMs);
    }
  }
  std::remove(path.c_str());
  std::printf("worst: peak %.1f MB, wall %.1f ms, cpu %.1f ms\n", worstPeak, worstWall, worstCpu);
  return 0;
}
