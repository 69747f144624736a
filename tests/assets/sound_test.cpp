// The committed sounds: format, loudness, length and loop joins.
#include <gtest/gtest.h>

#include <cstdlib>

#include "asset_files.h"
#include "loudness.h"

namespace assets_test {
namespace {

struct SoundCase {
  const char* file;
  bool loops;
};

const SoundCase kSounds[] = {
    {"bgm.wav", true},         {"dada.wav", true},       {"asioto.wav", false},
    {"rakka.wav", false},      {"brake.wav", false},     {"bom35.wav", false},
    {"mecha11_b.wav", false},  {"A1_17270.wav", false},  {"A4_07104.wav", false},
    {"A4_07107.wav", false},
};

double Seconds(const Wave& w) {
  return static_cast<double>(w.samples.size()) / w.channels / w.rate;
}

TEST(Sounds, AreSixteenBitPcm) {
  for (const SoundCase& s : kSounds) {
    Wave w = LoadWave(s.file);
    ASSERT_TRUE(w.ok) << s.file << " is not a readable WAVE file";
    EXPECT_EQ(w.format, 1) << s.file;
    EXPECT_EQ(w.bits, 16) << s.file;
    EXPECT_TRUE(w.channels == 1 || w.channels == 2) << s.file << ": " << w.channels;
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << s.file << ": " << w.rate;
  }
}

TEST(Sounds, AreMasteredToOneLoudnessWithRoomForTwoAtOnce) {
  // Tunes by their programme loudness, effects by their loudest 400 ms: all
  // at -26 LUFS within 3 dB, and no two peaks together at full scale.
  constexpr double kTargetLufs = -26.0;
  int highest = 0, second = 0;
  for (const SoundCase& s : kSounds) {
    Wave w = LoadWave(s.file);
    ASSERT_TRUE(w.ok) << s.file;
    ASSERT_EQ(w.channels, 1) << s.file;
    const double lufs = s.loops ? IntegratedLoudness(w.samples, w.rate) : MaxMomentaryLoudness(w.samples, w.rate);
    EXPECT_NEAR(lufs, kTargetLufs, 3.0) << s.file;
    int peak = 0;
    for (int16_t v : w.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LE(peak, 15500) << s.file << ": the peak leaves no room for a second sound";
    second = std::max(second, std::min(highest, peak));
    highest = std::max(highest, peak);
  }
  EXPECT_LT(highest + second, 31000) << "the two loudest peaks together come near full scale";
}

TEST(Sounds, EffectsAreShortAndLoopsModest) {
  for (const SoundCase& s : kSounds) {
    Wave w = LoadWave(s.file);
    ASSERT_TRUE(w.ok) << s.file;
    double seconds = Seconds(w);
    if (s.loops) {
      EXPECT_GE(seconds, 2.0) << s.file;
      EXPECT_LE(seconds, 25.0) << s.file;
    } else {
      EXPECT_GT(seconds, 0.02) << s.file;
      EXPECT_LT(seconds, 1.0) << s.file;
    }
  }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
  // The jump from the last sample back to the first must be no bigger than the steps
  // the tune itself takes.
  for (const SoundCase& s : kSounds) {
    if (!s.loops) continue;
    Wave w = LoadWave(s.file);
    ASSERT_TRUE(w.ok) << s.file;
    const std::vector<int16_t>& v = w.samples;
    const size_t step = static_cast<size_t>(w.channels);
    int largest = 0;
    for (size_t i = step; i < v.size(); ++i) largest = std::max(largest, std::abs(v[i] - v[i - step]));
    int join = std::abs(v.front() - v[v.size() - step]);
    EXPECT_LE(join, largest / 2) << s.file << ": step " << join << " at the loop point";
  }
}

}  // namespace
}  // namespace assets_test
