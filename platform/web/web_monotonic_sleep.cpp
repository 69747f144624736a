// Emscripten's clock_nanosleep takes every time as a span from now, an
// absolute one included (a sleep to the clock's reading of 5 s slept 5 s), so
// the browser sleeps for what is left until the point, on the same clock the
// counter reads.
#include <chrono>
#include <thread>

#include "web/web_parts.h"

namespace platform {

void SleepUntilNsByWhatIsLeft(uint64_t ns) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point due{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))};
  for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) std::this_thread::sleep_for(due - now);
}

}  // namespace platform
