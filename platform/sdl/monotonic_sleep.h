// Sleeping to a point of the monotonic clock (nanoseconds), the counter of the
// system service. How is the host's own affair: web/ has its own.
#pragma once

#include <cstdint>

namespace platform {

void SleepUntilMonotonicNs(uint64_t ns);

}  // namespace platform
