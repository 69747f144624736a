// The mixer's rate conversion: its quality against sox's very high quality
// `rate -v` (signal-to-noise ratio in dB, on sweeps and on the game's own
// sounds), and the cost of mixing 32 voices. The peer is the mixer as it was
// before sounds were converted once: linear interpolation at every mix,
// kept here as it was for the comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_audio.h"
#include "mixer_probe.h"

namespace {

// Two kinds of rows share these helpers. In the cost rows, the mixer renders one 512-frame block
// per iteration from 32 looping buffers, and the peer steps 32 LinearVoice states through
// MixLinear into a float block, then packs it to 16-bit bytes. In the quality rows, ReportSnr
// resamples one sound with sox and keeps the left channel as the reference. It then scores
// HearOnce and HearLinear against that channel, both over the reference's length. The sweep rows
// and the per-file game-sound rows each build a sound and pass it to ReportSnr.
constexpr int kOutputRate = 44100;
constexpr int kVoices = 32;
constexpr size_t kBlockFrames = 512;  // one device callback

// The former mixer's step for one voice: a 32.32 position, two samples
// interpolated per output frame.
struct LinearVoice {
  const std::vector<int16_t>* samples;
  uint64_t position = 0;
  uint64_t step = 0;
  float gain = 1.0f;
};

void MixLinear(LinearVoice& v, float* mix, size_t frames) {
  const std::vector<int16_t>& s = *v.samples;
  // The sound's length in the same 32.32 form, so the modulo wraps the position and the voice
  // loops instead of running off the end.
  const uint64_t end = static_cast<uint64_t>(s.size()) << 32;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= end) v.position %= end;
    const uint32_t index = static_cast<uint32_t>(v.position >> 32);
    // The low 32 bits as a fraction of a sample: position 0x180000000 gives index 1 and frac 0.5,
    // halfway between samples 1 and 2.
    const float frac = static_cast<float>(v.position & 0xFFFFFFFFu) / 4294967296.0f;
    // At the last sample it interpolates towards sample 0, matching the wrap above.
    const uint32_t next = index + 1 < s.size() ? index + 1 : 0;
    // The samples are read as mono frames, so both output channels get the same value.
    for (int c = 0; c < 2; ++c) {
      const float a = s[index], b = s[next];
      mix[i * 2 + c] += (a + (b - a) * frac) * v.gain;
    }
    v.position += v.step;
  }
}

std::vector<int16_t> HearLinear(const platform::RawSound& sound, size_t frames) {
  // The step is source samples per output frame in 32.32. For 22050 Hz it is 2^31, half a sample,
  // so each source sample spans two output frames. Gain keeps its default of 1.
  LinearVoice v{&sound.samples, 0, (static_cast<uint64_t>(sound.rate) << 32) / kOutputRate};
  std::vector<float> mix(frames * 2, 0.0f);
  MixLinear(v, mix.data(), frames);
  std::vector<int16_t> out(frames);
  // Only the left channel is kept, clamped to the 16-bit range and rounded, as the reference is.
  for (size_t i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(std::lrint(std::clamp(mix[i * 2], -32768.0f, 32767.0f)));
  return out;
}

// Two seconds of noise-like tones at 22050 Hz, one per voice.
std::vector<int16_t> VoiceSound(int n) {
  std::vector<int16_t> s(44100);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(0.01 * (n + 1) * i));
  return s;
}

void BM_Mix32Voices_Converted(benchmark::State& state) {
  platform::FakeAudio audio;
  audio.Open();
  audio.CreatePrimary();
  const platform::PcmFormat format{1, 22050, 16};
  for (int n = 0; n < kVoices; ++n) {
    const std::vector<int16_t> s = VoiceSound(n);
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    const platform::AudioBufferId id = audio.CreateBuffer(format, bytes, platform::kBufferStatic);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t b1 = 0, b2 = 0;
    audio.Lock(id, 0, bytes, &p1, &b1, &p2, &b2);
    std::memcpy(p1, s.data(), bytes);
    audio.Unlock(id, p1, b1, p2, b2);
    audio.SetVolume(id, -600);
    audio.Play(id, true);
  }
  // One block of 512 stereo 16-bit frames: 512 × 4 = 2048 bytes.
  std::vector<uint8_t> out(kBlockFrames * 4);
  for (auto _ : state) {
    audio.Render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlockFrames);
}
BENCHMARK(BM_Mix32Voices_Converted);

void BM_Mix32Voices_LinearPeer(benchmark::State& state) {
  std::vector<std::vector<int16_t>> sounds;
  for (int n = 0; n < kVoices; ++n) sounds.push_back(VoiceSound(n));
  std::vector<LinearVoice> voices;
  // Gain 0.5 per voice, at the same 22050 Hz step as above.
  for (const auto& s : sounds) voices.push_back({&s, 0, (uint64_t{22050} << 32) / kOutputRate, 0.5f});
  std::vector<float> mix(kBlockFrames * 2);
  std::vector<uint8_t> out(kBlockFrames * 4);
  for (auto _ : state) {
    // MixLinear adds into the block, so it must be cleared before each one.
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (LinearVoice& v : voices) MixLinear(v, mix.data(), kBlockFrames);
    for (size_t i = 0; i < mix.size(); ++i) {
      const int value = static_cast<int>(std::lrint(std::clamp(mix[i], -32768.0f, 32767.0f)));
      // Each value is written low byte first, two bytes per sample, filling the 4-byte frames of
      // out.
      out[i * 2] = static_cast<uint8_t>(value & 0xFF);
      out[i * 2 + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlockFrames);
}
BENCHMARK(BM_Mix32Voices_LinearPeer);

// SNR against sox of one sound, by the mixer and by the linear peer.
void ReportSnr(benchmark::State& state, const platform::RawSound& sound) {
  platform::RawSound reference;
  if (!platform::SoxResample(sound, kOutputRate, &reference)) {
    state.SkipWithError("sox is not installed");
    return;
  }
  // The reference's length sets how many frames both sides render, so the SNR compares them sample
  // for sample.
  const std::vector<int16_t> left = platform::LeftChannel(reference);
  double mixer = 0, linear = 0;
  for (auto _ : state) {
    mixer = platform::SnrDb(left, platform::HearOnce(sound, kOutputRate, left.size()));
    // MixLinear reads mono frames, so the peer gets only the left channel of the sound.
    platform::RawSound mono = sound;
    mono.samples = platform::LeftChannel(sound);
    mono.channels = 1;
    linear = platform::SnrDb(left, HearLinear(mono, left.size()));
  }
  state.counters["snr_db"] = mixer;
  state.counters["linear_snr_db"] = linear;
}

void BM_SnrSweep(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  // The sweep tops out at 45% of the lower rate, below both Nyquist limits. For 22050 Hz, top is
  // 22050 × 9 / 20 = 9922 Hz, under 11025.
  const int top = std::min(rate, kOutputRate) * 9 / 20;
  platform::RawSound sweep;
  const std::string effect = "synth 2 sine 20:" + std::to_string(top) + " vol 0.5 fade h 0.05 2 0.05";
  if (!platform::SoxSynth(effect, rate, 1, &sweep)) {
    state.SkipWithError("sox is not installed");
    return;
  }
  ReportSnr(state, sweep);
}
BENCHMARK(BM_SnrSweep)->Arg(22050)->Arg(32000)->Arg(48000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SnrGameSound(benchmark::State& state, const std::string& file) {
  platform::RawSound sound;
  if (!platform::SoxRead(file, &sound)) {
    state.SkipWithError("sox cannot read the sound");
    return;
  }
  ReportSnr(state, sound);
}

void RegisterGameSounds() {
  const std::filesystem::path dir = std::filesystem::path(ZUMBAT_SOURCE_DIR) / "zumbat" / "wav";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path().string());
  // Sorted so the rows come in a fixed order, since directory_iterator gives none.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    benchmark::RegisterBenchmark(("BM_SnrGameSound/" + std::filesystem::path(file).filename().string()).c_str(),
                                 BM_SnrGameSound, file)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One row per sound file is registered here, before the flags are parsed and the rows run.
  RegisterGameSounds();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
