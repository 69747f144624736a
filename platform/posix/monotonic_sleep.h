// Sleeping to a point of the monotonic clock (nanoseconds), the counter of the
// system service, by one absolute sleep. A host whose absolute sleeps fall
// short (the browser) gives the system service its own (PosixHostParts).
#pragma once

#include <cstdint>

namespace platform {

void SleepUntilMonotonicNs(uint64_t ns);

}  // namespace platform
