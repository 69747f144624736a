// One absolute sleep on the monotonic clock, which a signal does not lengthen
// or cut short.
#include "posix/monotonic_sleep.h"

#include <time.h>

#include <cerrno>

namespace platform {

void SleepUntilMonotonicNs(uint64_t ns) {
  timespec t{static_cast<time_t>(ns / 1000000000ull), static_cast<long>(ns % 1000000000ull)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
}

}  // namespace platform
