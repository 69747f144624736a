// Measuring the mixer's sample-rate conversion: sounds played through the
// test device, a reference conversion by sox's very high quality `rate -v`,
// and the signal-to-noise ratio between the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RawSound {
  int rate = 0;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
};

// What the test device (stereo, 16 bits, outputRate) lets one hear of the
// sound played once from the start, for outputFrames frames; mono sounds
// give their left channel only.
std::vector<int16_t> HearOnce(const RawSound& sound, int outputRate, size_t outputFrames);
// The same played looping, from the given output frame on.
std::vector<int16_t> HearLooped(const RawSound& sound, int outputRate, size_t from, size_t outputFrames);

// Sounds made, read and converted by sox (the reference by `rate -v`, no
// dither); false when sox is missing or fails.
bool SoxSynth(const std::string& synthEffect, int rate, int channels, RawSound* into);
bool SoxRead(const std::string& file, RawSound* into);
bool SoxResample(const RawSound& sound, int outputRate, RawSound* into);

// The first channel of an interleaved sound.
std::vector<int16_t> LeftChannel(const RawSound& sound);

// 10 log10(reference energy / difference energy) over the common length.
double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& heard);

}  // namespace platform
