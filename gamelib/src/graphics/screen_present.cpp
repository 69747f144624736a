// The public present and wait for the blank: they follow the draw target and
// wait while the window is inactive or the graphs reload.
#include "graphics/screen_present.h"

#include "core/message.h"
#include "core/runtime.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph.h"
#include "graphics/screen_state.h"
#include "graphics/screen_surfaces.h"
#include "platform/display.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

using platform::DisplayService;

// One look at the blank after the window's messages: 1 when done, 0 to look
// again, -1 when the messages report the end of the application. A display
// whose blank never comes lets the wait go after 100 ms.
template <typename Done>
int PollWithMessages(Done done) {
  platform::System& sys = platform::SystemService();
  const uint32_t start = sys.Milliseconds();
  for (;;) {
    if (DoProcessMessage() != 0) return -1;
    if (done()) return 1;
    if (sys.Milliseconds() - start > 100) return 1;
    sys.SleepMs(1);
  }
}

void CountPresent(ScreenDevice& d) {
  if (++d.presentCount == 0) ++d.presentWraps;
}

}  // namespace

int WaitVerticalBlank(int count) {
  if (!Device().open) return -1;
  if (ReloadingGraphs()) return 0;
  auto inBlank = [] { return DisplayService().InVerticalBlank(); };
  auto outOfBlank = [] { return !DisplayService().InVerticalBlank(); };
  if (count == 0) return PollWithMessages(inBlank) < 0 ? -1 : 0;
  for (int i = 0; i < count; ++i) {
    if (PollWithMessages(outOfBlank) < 0 || PollWithMessages(inBlank) < 0) return -1;
  }
  return 0;
}

int PresentScreenNow() {
  ScreenDevice& d = Device();
  if (!d.open) return -1;
  if (DisplayService().TakeDeviceLost()) Runtime().displayLostFlag = 1;
  WaitWhileInactive();
  if (!d.open) return -1;
  // Drawing into the front buffer shows itself: the present only waits for
  // the blank. A copy present always waits; a full-screen one only with the
  // wait flag, else it flips as usual.
  const bool copyPresent = d.softwareScreen || Runtime().windowMode;
  if (CurrentDrawTarget() == DRAW_TARGET_FRONT && (copyPresent || d.waitVSync)) {
    WaitVerticalBlank(1);
    if (!copyPresent) CountPresent(d);
    return 0;
  }
  platform::System& sys = platform::SystemService();
  const uint64_t t0 = sys.Counter();
  ShowBuffer(d.back, true);
  d.lastPresentUs = (sys.Counter() - t0) * 1000000ull / sys.CounterFrequency();
  CountPresent(d);
  return 0;
}

}  // namespace gamelib
