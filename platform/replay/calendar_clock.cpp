// The calendar clock of the program. A game seeds its random numbers from
// time(); a replay must see the calendar time the recording saw, or the play
// would come out otherwise. This definition stands in for the C
// library's one in the program it is linked into: it tells the host's time,
// except while a tape is recorded or played back, when it tells the tape's
// start time (a recording's start-up may cross a second boundary between
// writing the start and seeding the game).
// (Not moved on by the replay's clock: the library's own threads read that
// clock at moments the host decides, so it could cross a second boundary at
// start-up in one replay and not in the next.)
#include "replay/calendar_clock.h"

#include <ctime>

#include "replay/replay_session.h"

namespace platform {

time_t RealCalendarSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

}  // namespace platform

extern "C" time_t time(time_t* out) {
  const platform::ReplaySession& s = platform::Session();
  const time_t now =
      (s.replaying || s.recording) && s.tape.Start() ? static_cast<time_t>(s.tape.Start()) : platform::RealCalendarSeconds();
  if (out) *out = now;
  return now;
}
