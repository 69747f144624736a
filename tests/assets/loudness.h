// Loudness as ITU-R BS.1770 measures it (the EBU R128 meters), for the
// asset tests: K-weighted mean square over 400 ms blocks, one every 100 ms.
#pragma once

#include <cstdint>
#include <vector>

namespace assets_test {

// Programme loudness in LUFS: the blocks above -70 LUFS, then those within
// 10 LU of their mean. Mono samples.
double IntegratedLoudness(const std::vector<int16_t>& samples, int rate);
// The loudest block in LUFS; a sound shorter than a block is measured with
// silence after it.
double MaxMomentaryLoudness(const std::vector<int16_t>& samples, int rate);

}  // namespace assets_test
