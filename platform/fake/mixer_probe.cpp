/*
 * Measures the mixer by playing a sound through a FakeAudio device and comparing what it heard
 * with sox's conversion. Hear writes the samples into a static buffer, plays it and advances the
 * device, then reads channel 0 from its heard bytes. The Sox helpers run sox in a scratch
 * directory and read raw little-endian 16-bit output back. SnrDb compares the two results.
 */
#include "mixer_probe.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fake_audio.h"

namespace platform {
namespace {

std::vector<int16_t> Channel0(const std::vector<uint8_t>& stereo, size_t from, size_t frames) {
  std::vector<int16_t> out;
  // Heard frames are 4 bytes, two 16-bit channels; a short capture ends the loop early, so fewer
  // than frames samples may come back.
  for (size_t i = from; i < from + frames && (i * 4 + 1) < stereo.size(); ++i) {
    out.push_back(static_cast<int16_t>(stereo[i * 4] | (stereo[i * 4 + 1] << 8)));
  }
  return out;
}

std::vector<int16_t> Hear(const RawSound& sound, int outputRate, bool loop, size_t from, size_t frames) {
  FakeAudio audio;
  audio.Open();
  audio.CreatePrimary();
  audio.SetPrimaryFormat(PcmFormat{2, outputRate, 16});
  const PcmFormat format{sound.channels, sound.rate, 16};
  const uint32_t bytes = static_cast<uint32_t>(sound.samples.size() * 2);
  const AudioBufferId buffer = audio.CreateBuffer(format, bytes, kBufferStatic);
  void *part1 = nullptr, *part2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  // A failed buffer or lock gives an empty result.
  if (buffer < 0 || !audio.Lock(buffer, 0, bytes, &part1, &bytes1, &part2, &bytes2)) return {};
  auto* out = static_cast<uint8_t*>(part1);
  for (size_t i = 0; i < sound.samples.size(); ++i) {
    // Samples go in low byte first, two bytes each, channels interleaved as given.
    out[i * 2] = static_cast<uint8_t>(sound.samples[i] & 0xFF);
    out[i * 2 + 1] = static_cast<uint8_t>((sound.samples[i] >> 8) & 0xFF);
  }
  audio.Unlock(buffer, part1, bytes1, part2, bytes2);
  audio.Play(buffer, loop);
  // The device must mix up to from + frames: looped from 1000 for 500 frames mixes 1500 and keeps
  // the last 500.
  audio.Advance(from + frames);
  return Channel0(audio.heard, from, frames);
}

// True only when the command exits with status 0; its output is thrown away.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string RawOptions(int rate, int channels) {
  return " -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -t raw -e signed -b 16 -L ";
}

// Runs a sox command line in a scratch directory, where in.raw holds input
// and out.raw is read back as the result.
bool Sox(const std::string& arguments, const std::vector<int16_t>& input, std::vector<int16_t>* output) {
  char dir[] = "/tmp/mixer_probe_XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so dir then names the new directory.
  if (!mkdtemp(dir)) return false;
  const std::string at = dir;
  std::ofstream(at + "/in.raw", std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * 2));
  // -D turns off sox's dither, so the reference is the bare conversion.
  const bool ok = Run("cd " + at + " && sox -D " + arguments);
  std::ifstream file(at + "/out.raw", std::ios::binary);
  // If sox wrote no out.raw, bytes is empty and so is the output, even when ok is true.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Run("rm -rf " + at);
  // An odd trailing byte is dropped.
  output->resize(bytes.size() / 2);
  for (size_t i = 0; i < output->size(); ++i) {
    (*output)[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[i * 2]) | (static_cast<uint8_t>(bytes[i * 2 + 1]) << 8));
  }
  return ok;
}

}  // namespace

std::vector<int16_t> HearOnce(const RawSound& sound, int outputRate, size_t outputFrames) {
  return Hear(sound, outputRate, false, 0, outputFrames);
}

std::vector<int16_t> HearLooped(const RawSound& sound, int outputRate, size_t from, size_t outputFrames) {
  return Hear(sound, outputRate, true, from, outputFrames);
}

bool SoxSynth(const std::string& synthEffect, int rate, int channels, RawSound* into) {
  into->rate = rate;
  into->channels = channels;
  return Sox("-n" + RawOptions(rate, channels) + "out.raw " + synthEffect, {}, &into->samples);
}

bool SoxRead(const std::string& file, RawSound* into) {
  std::vector<int16_t> unused;
  const std::string info = "/tmp/mixer_probe_info_" + std::to_string(getpid());
  // soxi prints the rate and channel count on separate lines, appended to one file and read back
  // in that order.
  if (!Run("soxi -r '" + file + "' > " + info + " && soxi -c '" + file + "' >> " + info)) return false;
  std::ifstream(info) >> into->rate >> into->channels;
  std::remove(info.c_str());
  return Sox("'" + file + "'" + RawOptions(into->rate, into->channels) + "out.raw", {}, &into->samples);
}

bool SoxResample(const RawSound& sound, int outputRate, RawSound* into) {
  into->rate = outputRate;
  into->channels = sound.channels;
  return Sox(RawOptions(sound.rate, sound.channels) + "in.raw" + RawOptions(outputRate, sound.channels) +
                 "out.raw rate -v",
             sound.samples, &into->samples);
}

std::vector<int16_t> LeftChannel(const RawSound& sound) {
  std::vector<int16_t> left;
  // Steps a whole frame each time and takes its first sample: 8 stereo samples give 4.
  for (size_t i = 0; i < sound.samples.size(); i += static_cast<size_t>(sound.channels)) left.push_back(sound.samples[i]);
  return left;
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& heard) {
  const size_t n = std::min(reference.size(), heard.size());
  double signal = 0, noise = 0;
  for (size_t i = 0; i < n; ++i) {
    signal += static_cast<double>(reference[i]) * reference[i];
    const double d = static_cast<double>(reference[i]) - heard[i];
    noise += d * d;
  }
  // Equal signals would divide by zero; 200 dB stands for no difference at all.
  if (noise == 0) return 200.0;
  // An error of half the reference's amplitude gives an energy ratio of 4, about 6 dB.
  return 10.0 * std::log10(signal / noise);
}

}  // namespace platform
