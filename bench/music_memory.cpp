// What a five-minute Ogg Vorbis piece costs the process: streamed by
// PlayMusic (its whole length mixed, the reading inline so that every page of
// the file is decoded before the row ends) against LoadSound's whole decode
// as the peer. Each row runs in a process of its own; the memory is the
// resident size the process gains, at its peak and after the last frame.
// The first music a process plays also brings the decoders' code and tables
// in: the second row plays a one-second piece first, so that it shows what
// the piece itself costs. The files are made once with sox and oggenc (a tone
// with a little noise, stereo, 44.1 kHz). Run it on a release build:
//
//     build/bench/bench_music_memory
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "fake_audio.h"
#include "platform/host_services.h"
#include "process_memory.h"
#include "sound/music.h"
#include "sound/sound_decoder.h"
#include "sound/sound_device.h"
#include "workers.h"

namespace {

constexpr int kSeconds = 300;
const std::string kShort = "/tmp/bench_music_memory_1s.ogg";
constexpr size_t kMixStep = 4096;  // output frames mixed at a time

struct Row {
  int ok = 0;
  double peakMb = 0, keptMb = 0;
  double anonMb = 0;  // of what was kept, the memory of no file (the rest: code and tables paged in)
};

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

void Mix(platform::FakeAudio* audio) {
  while (gamelib::DoIsMusicPlaying() == 1) {
    audio->Advance(kMixStep);
    audio->heard.clear();
  }
}

// The mix is dropped as it is made: only the stream's own memory counts.
Row Streamed(const std::string& path, bool first) {
  platform::FakeAudio* audio = OpenDevice();
  if (!first && gamelib::DoPlayMusic(kShort.c_str(), PlayTypeBackground) == 0) Mix(audio);
  benchmemory::ResetPeak();
  const double baseKb = benchmemory::StatusKb("VmRSS:"), baseAnonKb = benchmemory::StatusKb("RssAnon:");
  Row row;
  row.ok = gamelib::DoPlayMusic(path.c_str(), PlayTypeBackground) == 0;
  if (row.ok) Mix(audio);
  row.peakMb = (benchmemory::StatusKb("VmHWM:") - baseKb) / 1024;
  row.keptMb = (benchmemory::StatusKb("VmRSS:") - baseKb) / 1024;
  row.anonMb = (benchmemory::StatusKb("RssAnon:") - baseAnonKb) / 1024;
  return row;
}

Row Loaded(const std::string& path) {
  OpenDevice();
  benchmemory::ResetPeak();
  const double baseKb = benchmemory::StatusKb("VmRSS:"), baseAnonKb = benchmemory::StatusKb("RssAnon:");
  auto* image = new std::vector<uint8_t>;
  {
    std::ifstream in(path, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Row row;
  row.ok = gamelib::LoadSoundFromImage(image->data(), image->size(), 1) != -1;
  delete image;
  row.peakMb = (benchmemory::StatusKb("VmHWM:") - baseKb) / 1024;
  row.keptMb = (benchmemory::StatusKb("VmRSS:") - baseKb) / 1024;
  row.anonMb = (benchmemory::StatusKb("RssAnon:") - baseAnonKb) / 1024;
  return row;
}

// An Ogg Vorbis file of the given length, made once.
bool MakeOgg(const std::string& path, int seconds) {
  if (access(path.c_str(), R_OK) == 0) return true;
  const std::string make = "sox -n -r 44100 -c 2 -b 16 -t wav - synth " + std::to_string(seconds) +
                           " sine 440 sine 660 synth pinknoise mix vol 0.5 2>/dev/null | oggenc -Q -q 4 -o " + path +
                           ".part - && mv " + path + ".part " + path;
  if (std::system(make.c_str()) == 0) return true;
  std::fprintf(stderr, "bench_music_memory: sox and oggenc could not make %s\n", path.c_str());
  return false;
}

void Print(const char* name, const Row& row) {
  std::printf("%-40s %-8s %10.2f %10.2f %10.2f\n", name, row.ok ? "ok" : "FAILED", row.peakMb, row.keptMb, row.anonMb);
}

}  // namespace

int main() {
  const std::string path = "/tmp/bench_music_memory_" + std::to_string(kSeconds) + "s.ogg";
  if (!MakeOgg(path, kSeconds) || !MakeOgg(kShort, 1)) return 1;
  const Row first = benchmemory::InChild<Row>([&] { return Streamed(path, true); });
  const Row second = benchmemory::InChild<Row>([&] { return Streamed(path, false); });
  const Row loaded = benchmemory::InChild<Row>([&] { return Loaded(path); });
  std::printf("%d s Ogg Vorbis, %ld KB\n", kSeconds, static_cast<long>(std::ifstream(path, std::ios::ate).tellg() / 1024));
  std::printf("%-40s %-8s %10s %10s %10s\n", "", "result", "peak MB", "kept MB", "anon MB");
  Print("PlayMusic, the process's first music", first);
  Print("PlayMusic, after a 1 s piece", second);
  Print("LoadSound (the peer)", loaded);
  if (first.peakMb > 0) std::printf("peak ratio LoadSound / first PlayMusic: %.1f\n", loaded.peakMb / first.peakMb);
  return first.ok && second.ok && loaded.ok ? 0 : 1;
}
