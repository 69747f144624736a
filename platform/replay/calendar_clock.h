#pragma once

#include <ctime>

namespace platform {

// The host's calendar time, whatever a replay makes time() say.
time_t RealCalendarSeconds();

}  // namespace platform
