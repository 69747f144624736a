// Where a sound stands between the speakers and the speed it plays at: both
// set on every buffer of the handle, playing or not, and kept for later plays.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "platform/services.h"
#include "sound/sound_device.h"
#include "sound_text.h"
#include "workers.h"

namespace gamelib {
namespace {

constexpr int kFullPan = 255;
constexpr double kSlowestRate = 0.25;
constexpr double kFastestRate = 4.0;

// The far channel is lowered as a volume of 255 - |pan| would lower it, so
// its power falls in proportion to the pan. The device's pan lowers the left
// channel when it is positive.
int PanToHundredthsDb(int pan) {
  const int clamped = std::clamp(pan, -kFullPan, kFullPan);
  const int far = SoundVolumeToHundredthsDb(kFullPan - std::abs(clamped));
  return clamped > 0 ? -far : far;
}

// Samples a second that play the sound at the rate, within the device's range.
int FrequencyOf(const platform::WaveFormat& format, double rate) {
  const double clamped = std::clamp(rate, kSlowestRate, kFastestRate);
  const long frequency = std::lround(static_cast<double>(format.samplesPerSec) * clamped);
  return static_cast<int>(std::clamp<long>(frequency, platform::kMinBufferRate, platform::kMaxBufferRate));
}

}  // namespace

int DoSetSoundPan(int pan, SoundHandle sound) {
  SoundRecord* record = GivenSound(sound);
  if (!record) return -1;
  const int hundredthsDb = PanToHundredthsDb(pan);
  for (int i = 0; i < record->bufferCount; ++i) platform::AudioService().SetPan(record->buffers[i], hundredthsDb);
  return 0;
}

// Every buffer of a handle holds the same samples, so the device takes or
// refuses the rate for all alike: a refusal comes at the first buffer.
int DoSetSoundRate(double rate, SoundHandle sound) {
  SoundRecord* record = GivenSound(sound);
  if (!record) return -1;
  if (!(rate > 0.0)) return -1;
  const int frequency = FrequencyOf(record->format, rate);
  for (int i = 0; i < record->bufferCount; ++i) {
    if (!platform::AudioService().SetFrequency(record->buffers[i], frequency)) {
      return LogFailure(sound_text::kRateNoMemory);
    }
  }
  return 0;
}

}  // namespace gamelib
