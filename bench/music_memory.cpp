// What a five-minute Ogg Vorbis piece costs the process: streamed by
// PlayMusic (its whole length mixed, the reading inline so that every page of
// the file is decoded before the row ends) against LoadSound's whole decode
// as the peer. Each row runs in a process of its own; the memory is the
// resident size the process gains, at its peak and after the last frame.
// The file is made once with sox and oggenc (a tone with a little noise,
// stereo, 44.1 kHz). Run it on a release build:
//
//     build/bench/bench_music_memory
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "fake_audio.h"
#include "platform/host_services.h"
#include "sound/music.h"
#include "sound/sound_decoder.h"
#include "sound/sound_device.h"
#include "workers.h"

namespace {

constexpr int kSeconds = 300;
constexpr size_t kMixStep = 4096;  // output frames mixed at a time

struct Row {
  int ok = 0;
  double peakMb = 0, keptMb = 0;
};

double StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field));
  }
  return 0;
}

platform::FakeAudio* OpenDevice() {
  gamelib::SetLogEnabled(false);
  platform::Install(platform::SdlServices());
  platform::ServiceSet fake;
  auto* audio = new platform::FakeAudio();
  fake.audio = audio;
  platform::Install(fake);
  gamelib::InitSoundDevice();
  return audio;
}

// The mix is dropped as it is made: only the stream's own memory counts.
Row Streamed(const std::string& path) {
  platform::FakeAudio* audio = OpenDevice();
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const double baseKb = StatusKb("VmRSS:");
  Row row;
  row.ok = gamelib::DoPlayMusic(path.c_str(), PlayTypeBackground) == 0;
  for (size_t mixed = 0; row.ok && gamelib::DoIsMusicPlaying() == 1; mixed += kMixStep) {
    audio->Advance(kMixStep);
    audio->heard.clear();
  }
  row.peakMb = (StatusKb("VmHWM:") - baseKb) / 1024;
  row.keptMb = (StatusKb("VmRSS:") - baseKb) / 1024;
  return row;
}

Row Loaded(const std::string& path) {
  OpenDevice();
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const double baseKb = StatusKb("VmRSS:");
  auto* image = new std::vector<uint8_t>;
  {
    std::ifstream in(path, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Row row;
  row.ok = gamelib::LoadSoundFromImage(image->data(), image->size(), 1) != -1;
  delete image;
  row.peakMb = (StatusKb("VmHWM:") - baseKb) / 1024;
  row.keptMb = (StatusKb("VmRSS:") - baseKb) / 1024;
  return row;
}

Row InChild(Row (*measure)(const std::string&), const std::string& path) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const Row row = measure(path);
    if (write(pipeFds[1], &row, sizeof row) != sizeof row) _exit(1);
    _exit(0);
  }
  close(pipeFds[1]);
  Row row;
  if (read(pipeFds[0], &row, sizeof row) != sizeof row) row = {};
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return row;
}

}  // namespace

int main() {
  const std::string path = "/tmp/bench_music_memory_" + std::to_string(kSeconds) + "s.ogg";
  if (access(path.c_str(), R_OK) != 0) {
    const std::string make = "sox -n -r 44100 -c 2 -b 16 -t wav - synth " + std::to_string(kSeconds) +
                             " sine 440 sine 660 synth pinknoise mix vol 0.5 2>/dev/null | oggenc -Q -q 4 -o " +
                             path + ".part - && mv " + path + ".part " + path;
    if (std::system(make.c_str()) != 0) {
      std::fprintf(stderr, "bench_music_memory: sox and oggenc could not make %s\n", path.c_str());
      return 1;
    }
  }
  const Row streamed = InChild(Streamed, path);
  const Row loaded = InChild(Loaded, path);
  std::printf("%d s Ogg Vorbis, %ld KB\n", kSeconds, static_cast<long>(std::ifstream(path, std::ios::ate).tellg() / 1024));
  std::printf("%-22s %-8s %10s %10s\n", "", "result", "peak MB", "kept MB");
  std::printf("%-22s %-8s %10.2f %10.2f\n", "PlayMusic (streamed)", streamed.ok ? "played" : "FAILED", streamed.peakMb,
              streamed.keptMb);
  std::printf("%-22s %-8s %10.2f %10.2f\n", "LoadSound (whole)", loaded.ok ? "loaded" : "FAILED", loaded.peakMb,
              loaded.keptMb);
  if (streamed.peakMb > 0) std::printf("peak ratio LoadSound / PlayMusic: %.1f\n", loaded.peakMb / streamed.peakMb);
  return streamed.ok && loaded.ok ? 0 : 1;
}
