// The vertical blank: the vsync wait of every present, the frame period
// measured at every mode change, and the present method chosen by timing.
#include "graphics/screen_timing.h"

#include <cstring>

#include "core/log.h"
#include "graphics/screen_state.h"
#include "graphics_text.h"
#include "platform/display.h"
#include "platform/services.h"
#include "platform/system.h"

namespace gamelib {
namespace {

using platform::DisplayService;

// Polls sleep a millisecond between looks so that a wait never spins a core.
// The emulated blank lasts longer than one such step.
template <typename Done>
bool PollUntil(Done done, int limitMs = 200) {
  platform::System& sys = platform::SystemService();
  const uint32_t start = sys.Milliseconds();
  while (!done()) {
    if (sys.Milliseconds() - start > static_cast<uint32_t>(limitMs)) return false;
    sys.SleepMs(1);
  }
  return true;
}

bool WaitBlankEnds() { return PollUntil([] { return !DisplayService().InVerticalBlank(); }); }

// Until the scan line wraps around or the blank begins.
bool WaitWrapOrBlank() {
  int last = DisplayService().ScanLine();
  return PollUntil([&last] {
    if (DisplayService().InVerticalBlank()) return true;
    const int line = DisplayService().ScanLine();
    const bool wrapped = line < last;
    last = line;
    return wrapped;
  });
}

}  // namespace

void MeasureFramePeriod() {
  ScreenDevice& d = Device();
  platform::System& sys = platform::SystemService();
  d.frameTimeMs = -1;
  for (int i = 0; i < 3; ++i) {
    const int s0 = DisplayService().ScanLine();
    PollUntil([s0] { return DisplayService().ScanLine() < s0 || DisplayService().InVerticalBlank(); });
    WaitBlankEnds();
  }
  WaitWrapOrBlank();
  int samples[4] = {0, 0, 0, 0};
  for (int series = 0; series < 5 && d.frameTimeMs < 0; ++series) {
    for (int& sample : samples) {
      const uint32_t t0 = sys.Milliseconds();
      WaitBlankEnds();
      WaitWrapOrBlank();
      sample = static_cast<int>(sys.Milliseconds() - t0);
    }
    if (series == 4) break;
    for (int i = 0; i < 3 && d.frameTimeMs < 0; ++i)
      for (int j = i + 1; j < 4; ++j)
        if (samples[i] == samples[j]) {
          d.frameTimeMs = samples[i];
          break;
        }
  }
  if (d.frameTimeMs < 0) LogText(graphics_text::kNoFrameTime);
  else LogFormat(graphics_text::kFrameTime, d.frameTimeMs);
  for (int i = 0; i < 4; ++i) LogFormat(graphics_text::kFrameSample, i, samples[i]);
}

void ChoosePresentMethod() {
  ScreenDevice& d = Device();
  platform::System& sys = platform::SystemService();
  const double perUs = static_cast<double>(sys.CounterFrequency()) / 1000000.0;
  const int bytes = MemImgPixelBytes(d.back.kind, 0, 0) * d.back.width;
  // The plain copy: row by row.
  uint64_t t0 = sys.Counter();
  for (int n = 0; n < 8; ++n)
    for (int y = 0; y < d.back.height; ++y) std::memcpy(MemImgRow(&d.work1, y), MemImgRow(&d.back, y), static_cast<size_t>(bytes));
  const double fastUs = static_cast<double>(sys.Counter() - t0) / perUs;
  // The general copy: through the renderer.
  MemImgDrawState st;
  st.area = LibRect{0, 0, d.work1.width, d.work1.height};
  t0 = sys.Counter();
  for (int n = 0; n < 8; ++n) MemImgDraw(&d.work1, &d.back, 0, 0, 0, st);
  const double generalUs = static_cast<double>(sys.Counter() - t0) / perUs;
  d.presentMethod = generalUs <= fastUs ? 1 : 0;
  LogFormat(graphics_text::kPresentMethod,
            d.presentMethod ? Chosen(graphics_text::kThroughRenderer) : Chosen(graphics_text::kRowByRow));
  LogFormat(graphics_text::kPresentTimes, generalUs, fastUs);
}

namespace {

// A frame more than this late starts the count afresh instead of catching up.
constexpr int64_t kCatchUpLimitUs = 100000;
// The next blank is looked for this long after the one just due, so that the
// clocks of the display and the system, a microsecond apart, never give the
// same blank twice (blanks are much further apart).
constexpr int64_t kSameBlankUs = 1000;

int64_t CounterToUs(int64_t counter) {
  return counter * 1000000 / static_cast<int64_t>(platform::SystemService().CounterFrequency());
}

uint64_t CounterAfterUs(int64_t us) {
  platform::System& sys = platform::SystemService();
  return static_cast<uint64_t>(static_cast<int64_t>(sys.Counter()) +
                               us * static_cast<int64_t>(sys.CounterFrequency()) / 1000000);
}

// The first wait after a mode change: shortly after the last wait the next
// blank is at least the lead away, so wait for the beginning of the one after
// the lead; later, a blank already under way is good enough.
void FirstWait(ScreenDevice& d) {
  platform::System& sys = platform::SystemService();
  const int sinceLast = static_cast<int>(sys.Milliseconds() - d.lastVSyncWait);
  if (d.vsyncLeadMs >= 0 && sinceLast < d.vsyncLeadMs) {
    const int64_t leadLeftUs = static_cast<int64_t>(d.vsyncLeadMs - sinceLast) * 1000;
    sys.SleepUntil(CounterAfterUs(DisplayService().UsUntilBlankAfter(leadLeftUs)));
  } else if (!DisplayService().InVerticalBlank()) {
    sys.SleepUntil(CounterAfterUs(DisplayService().UsUntilBlankAfter(0)));
  }
}

// Where the monitor runs at the rate asked for, its own sync paces the
// presents instead of the clock's sleep (both together would show every other
// blank). Whether that sync really holds each present back (a virtual X
// server's or a software renderer's does not) shows in the frames themselves:
// with no sleep of ours, a frame then takes a monitor period. The monitor is
// on trial until a few frames in a row have; a few quick frames in a row
// (more than a driver's queue of presents lets through), or a trial that
// decides nothing, hand the pacing back to the clock. Once trusted, every
// stretch of frames is checked to have taken its periods.
constexpr int kSyncTrustedAfter = 3;
constexpr int kSyncQuickFrames = 4;
constexpr int kSyncTrialFrames = 12;
constexpr int kSyncStretchFrames = 30;

// The monitor's rate when it agrees with the rate asked for (within 1 Hz; a
// request of 0 takes the monitor's own), else 0.
int AgreeingMonitorRate() {
  const int monitor = DisplayService().DesktopMode().refreshRate;
  const int asked = CurrentScreenMode().refreshRate;
  if (monitor <= 0 || (asked > 0 && (asked - monitor > 1 || monitor - asked > 1))) return 0;
  return monitor;
}

void PaceByClock(ScreenDevice& d) {
  if (d.blankPacing == kPaceTryingMonitor || d.blankPacing == kPaceByMonitor) DisplayService().SetPresentSync(false);
  d.blankPacing = kPaceByClock;
  d.nextBlankDue = 0;
}

void StartSyncStretch(ScreenDevice& d, uint64_t now) {
  d.syncFrames = 0;
  d.syncSince = now;
}

void ChooseBlankPacing(ScreenDevice& d) {
  d.monitorRate = AgreeingMonitorRate();
  if (d.monitorRate == 0 || !DisplayService().SetPresentSync(true)) {
    d.blankPacing = kPaceByClock;
    return;
  }
  d.blankPacing = kPaceTryingMonitor;
  d.syncLong = d.syncShort = 0;
  d.lastSyncedWait = 0;
  StartSyncStretch(d, 0);
}

// One frame of the trial, that took a monitor period or not: false when the
// clock takes over.
bool TrySync(ScreenDevice& d, bool tookPeriod, uint64_t now) {
  if (tookPeriod) {
    d.syncShort = 0;
    if (++d.syncLong < kSyncTrustedAfter) return true;
    d.blankPacing = kPaceByMonitor;
    StartSyncStretch(d, now);
    return true;
  }
  d.syncLong = 0;
  if (++d.syncShort < kSyncQuickFrames && d.syncFrames < kSyncTrialFrames) return true;
  PaceByClock(d);
  return false;
}

// True while the monitor's sync paces the frames: this frame needs no sleep.
bool MonitorPaces(ScreenDevice& d) {
  const uint64_t now = platform::SystemService().Counter();
  const uint64_t last = d.lastSyncedWait;
  d.lastSyncedWait = now;
  if (last == 0) return true;  // the frame before had the clock's sleep
  const int64_t periodUs = 1000000 / d.monitorRate;
  ++d.syncFrames;
  if (d.blankPacing == kPaceTryingMonitor) {
    return TrySync(d, CounterToUs(static_cast<int64_t>(now - last)) >= periodUs * 7 / 8, now);
  }
  if (d.syncFrames < kSyncStretchFrames) return true;
  const int64_t stretchUs = CounterToUs(static_cast<int64_t>(now - d.syncSince));
  StartSyncStretch(d, now);
  if (stretchUs >= periodUs * kSyncStretchFrames * 97 / 100) return true;
  PaceByClock(d);
  return false;
}

}  // namespace

void RestartBlankPacing() {
  ScreenDevice& d = Device();
  PaceByClock(d);
  d.blankPacing = kPaceUndecided;
}

// Every present is due at the blank after the one the last present was due
// at: one sleep to that time, known from the display's blank clock, and
// nothing polls. A frame that comes after its blank goes out at once, and the
// next is still due at the blank after that one, so that frames late now and
// then (a busy machine) are made up and the game's motion keeps to the clock;
// a frame more than a tenth of a second late starts the count afresh.
void WaitForVSync() {
  ScreenDevice& d = Device();
  if (!d.waitVSync) return;
  if (d.blankPacing == kPaceUndecided) ChooseBlankPacing(d);
  if (d.blankPacing != kPaceByClock && MonitorPaces(d)) return;
  platform::System& sys = platform::SystemService();
  int64_t dueInUs = 0;  // from now: negative when late
  if (d.nextBlankDue == 0) {
    FirstWait(d);
  } else {
    dueInUs = CounterToUs(static_cast<int64_t>(d.nextBlankDue - sys.Counter()));
    if (dueInUs > 0) {
      sys.SleepUntil(d.nextBlankDue);
      dueInUs = 0;
    } else if (dueInUs < -kCatchUpLimitUs) {
      dueInUs = 0;
    }
  }
  d.nextBlankDue = CounterAfterUs(DisplayService().UsUntilBlankAfter(dueInUs + kSameBlankUs));
  d.lastVSyncWait = sys.Milliseconds();
}

}  // namespace gamelib
