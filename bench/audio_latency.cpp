// How soon a played sound reaches the output: from Play to the start of the
// audio callback that mixes it, plus the callback's own buffer, which the
// device plays out before the next one. The peer is a bare callback that
// only copies, measured the same way: the difference is what our mixer adds.
// Run with SDL_AUDIODRIVER set to the driver to measure (dummy by default).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "sdl/sdl_audio.h"

namespace {

double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

void EnsureDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

void BM_PlayToOutput_Mixer(benchmark::State& state) {
  EnsureDriver();
  platform::SdlAudio audio;
  if (!audio.Open() || !audio.InitializeDefaultDevice() || !audio.CreatePrimary()) {
    state.SkipWithError("no audio device");
    return;
  }
  const platform::PcmFormat format{2, 44100, 16};
  const platform::AudioBufferId buffer = audio.CreateBuffer(format, 44100 * 4, platform::kBufferStatic);
  for (auto _ : state) {
    audio.Stop(buffer);
    audio.SetPosition(buffer, 0);
    const uint64_t start = SDL_GetPerformanceCounter();
    audio.Play(buffer, false);
    while (audio.LastCallbackCounter() < start) SDL_Delay(0);
    state.SetIterationTime(Seconds(audio.LastCallbackCounter() - start) + audio.OutputLatencyMs() / 1000.0);
  }
  state.counters["buffer_ms"] = audio.OutputLatencyMs();
  audio.Close();
}
BENCHMARK(BM_PlayToOutput_Mixer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

std::atomic<uint64_t> g_peerCallback{0};

void PeerCallback(void*, Uint8* stream, int len) {
  g_peerCallback = SDL_GetPerformanceCounter();
  std::memset(stream, 0, static_cast<size_t>(len));
}

void BM_PlayToOutput_BareCallback(benchmark::State& state) {
  EnsureDriver();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    state.SkipWithError("no audio device");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = platform::SdlAudio::kCallbackFrames;
  want.callback = PeerCallback;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  SDL_PauseAudioDevice(device, 0);
  for (auto _ : state) {
    const uint64_t start = SDL_GetPerformanceCounter();
    while (g_peerCallback < start) SDL_Delay(0);
    state.SetIterationTime(Seconds(g_peerCallback - start) + 1.0 * have.samples / have.freq);
  }
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_PlayToOutput_BareCallback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
