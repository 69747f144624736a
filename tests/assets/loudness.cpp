/*
 * Measures loudness from 16-bit samples. BlockPowers scales them to ±1 and passes them through the
 * shelf and then the high-pass filter. It takes the mean square of 400 ms windows every 100 ms
 * using prefix sums. IntegratedLoudness gates those block powers twice and averages them.
 * MaxMomentaryLoudness takes the largest.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

namespace assets_test {
namespace {

struct Biquad {
  double b0, b1, b2, a1, a2;
};

// The two stages of K-weighting: a high shelf of +4 dB above about 1.7 kHz,
// then a high pass at about 38 Hz, designed for the rate.
Biquad Shelf(int rate) {
  const double k = std::tan(M_PI * 1681.974450955533 / rate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double k = std::tan(M_PI * 38.13547087602444 / rate), q = 0.5003270373238773;
  const double a0 = 1 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// Direct form with the state starting at zero. The coefficients are already divided by a0, so the
// output needs no further scaling.
std::vector<double> Filter(const std::vector<double>& in, const Biquad& f) {
  std::vector<double> out(in.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const double y = f.b0 * in[i] + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
    x2 = x1, x1 = in[i], y2 = y1, y1 = y;
    out[i] = y;
  }
  return out;
}

// Zero power gives -INFINITY, which every gate above drops.
double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -INFINITY; }

std::vector<double> BlockPowers(const std::vector<int16_t>& samples, int rate) {
  std::vector<double> x(samples.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = samples[i] / 32768.0;
  // At 22050 Hz a block is 8820 samples and a hop 2205. A one-second sound then gives blocks at 0,
  // 2205 … 13230, which is seven blocks. Samples after the last whole block count in none.
  const size_t size = static_cast<size_t>(std::lround(0.4 * rate)), hop = static_cast<size_t>(std::lround(0.1 * rate));
  // Pads short sounds so there is always at least one block.
  x.resize(std::max(x.size(), size), 0.0);
  const std::vector<double> weighted = Filter(Filter(x, Shelf(rate)), HighPass(rate));
  std::vector<double> sums(weighted.size() + 1, 0.0);
  // sums[i] is the energy of the first i samples, so each block costs one subtraction.
  for (size_t i = 0; i < weighted.size(); ++i) sums[i + 1] = sums[i] + weighted[i] * weighted[i];
  std::vector<double> powers;
  for (size_t at = 0; at + size <= weighted.size(); at += hop) powers.push_back((sums[at + size] - sums[at]) / size);
  return powers;
}

// Averages powers, not LUFS values, then converts once. No blocks gives -INFINITY.
double MeanLufs(const std::vector<double>& powers) {
  double sum = 0;
  for (double p : powers) sum += p;
  return powers.empty() ? -INFINITY : Lufs(sum / powers.size());
}

}  // namespace

double IntegratedLoudness(const std::vector<int16_t>& samples, int rate) {
  std::vector<double> audible;
  for (double p : BlockPowers(samples, rate)) {
    if (Lufs(p) > -70) audible.push_back(p);
  }
  // Example: equal numbers of blocks at -20 and -40 LUFS average to about -23, so the gate is -33
  // and only the -20 blocks are kept. Silence leaves audible empty, so both means are -INFINITY.
  const double relative = MeanLufs(audible) - 10;
  std::vector<double> kept;
  for (double p : audible) {
    if (Lufs(p) > relative) kept.push_back(p);
  }
  return MeanLufs(kept);
}

double MaxMomentaryLoudness(const std::vector<int16_t>& samples, int rate) {
  const std::vector<double> powers = BlockPowers(samples, rate);
  // powers is never empty here because BlockPowers pads to one block.
  return Lufs(*std::max_element(powers.begin(), powers.end()));
}

}  // namespace assets_test
