// The mixer's rate conversion against sox's very high quality one, on sweeps
// from the rates sound files usually have, once and looping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/tools.h"
#include "mixer_probe.h"

namespace {

using platform::RawSound;

constexpr int kOutputRate = 44100;
// The product promises 70 dB; the mixer should clear that with room to spare.
constexpr double kLeastSnrDb = 80.0;

class ResampleTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    NEED_TOOL("sox");
  }
  // Two seconds of a linear sweep from 20 Hz to 90% of the lower Nyquist
  // frequency at half of full scale, faded in and out over 50 ms.
  static std::string Sweep(int rate) {
    const int top = std::min(rate, kOutputRate) * 9 / 20;
    return "synth 2 sine 20:" + std::to_string(top) + " vol 0.5 fade h 0.05 2 0.05";
  }
};

TEST_P(ResampleTest, SweepPlayedOnceMatchesTheReference) {
  RawSound sweep, reference;
  ASSERT_TRUE(platform::SoxSynth(Sweep(GetParam()), GetParam(), 1, &sweep));
  ASSERT_TRUE(platform::SoxResample(sweep, kOutputRate, &reference));
  const std::vector<int16_t> heard = platform::HearOnce(sweep, kOutputRate, reference.samples.size());
  ASSERT_EQ(reference.samples.size(), heard.size());
  EXPECT_GE(platform::SnrDb(reference.samples, heard), kLeastSnrDb) << "from " << GetParam() << " Hz";
}

TEST_P(ResampleTest, LoopingToneJoinsAsTheToneGoingOnWould) {
  // One or three seconds of a high tone, a whole number of periods: looped,
  // it is heard as the tone going on. Half a pass either side of the first
  // loop point matches the middle of three passes converted at once. (The
  // longer tone has its loop point converted on its own, which for a sound
  // far below the output rate takes fewer of its frames.)
  for (const int seconds : {1, GetParam() < 8000 ? 8 : 3}) {
    RawSound once, three;
    once.rate = GetParam();
    const double cycles = std::min(GetParam(), kOutputRate) * 2 / 5;  // per second
    for (int i = 0; i < GetParam() * seconds; ++i) {
      once.samples.push_back(static_cast<int16_t>(std::lrint(16000.0 * std::sin(2 * M_PI * cycles * i / GetParam()))));
    }
    RawSound repeated = once;
    for (int i = 0; i < 2; ++i) repeated.samples.insert(repeated.samples.end(), once.samples.begin(), once.samples.end());
    ASSERT_TRUE(platform::SoxResample(repeated, kOutputRate, &three));
    const size_t pass = three.samples.size() / 3;
    const std::vector<int16_t> middle(three.samples.begin() + pass / 2, three.samples.begin() + pass * 3 / 2);
    const std::vector<int16_t> heard = platform::HearLooped(once, kOutputRate, pass / 2, middle.size());
    EXPECT_GE(platform::SnrDb(middle, heard), kLeastSnrDb) << seconds << " s from " << GetParam() << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampleTest, ::testing::Values(4000, 22050, 32000, 48000));

}  // namespace
