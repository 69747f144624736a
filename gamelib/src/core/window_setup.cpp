// Bringing the main window up during LibInit and taking it down in LibEnd.
#include <string>

#include "core/core_state.h"
#include "core/lock.h"
#include "core/host_text.h"
#include "core/log.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "core_text.h"
#include "graphics/screen_ops.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

void ResetWindowState() {
  // shownBefore survives: a ChangeWindowMode before LibInit sets it.
  MainWindowState& w = MainWindow();
  w.destroyed = 0;
  w.creating = 0;
  w.modeChanging = 0;
  w.displayChangeSeen = 0;
  w.painting = 0;
  w.cursorShown = 1;
  w.inProcessMessage = 0;
  RuntimeState& r = Runtime();
  r.mainWindowExists = 0;
  r.activeFlag = 0;
  r.endFlag = 0;
  r.displayLostFlag = 0;
  r.closePosted = 0;
  r.clientLeft = r.clientTop = r.clientWidth = r.clientHeight = 0;
}

// Only another copy of this same program is refused: the lock is the
// program's own, named after what tells it from other programs (its
// executable), and after the library only where the host cannot tell.
int CheckSecondInstance() {
  LogText(core_text::kSecondCopyCheck);
  const std::string identity = platform::SystemService().ProgramIdentity();
  if (!platform::SystemService().AcquireSingleInstance(identity.empty() ? kWindowClassName : identity)) {
    LogFailure(core_text::kSecondCopyRunning);
    Runtime().endFlag = 1;
    return -1;
  }
  LogText(core_text::kNoSecondCopy);
  return 0;
}

void LogMemoryAndDesktop() {
  const platform::MemoryStatus m = platform::SystemService().Memory();
  LogFormat(core_text::kMemory, m.totalPhysical / 1048576.0, m.availablePhysical / 1048576.0);
  const platform::DesktopInfo d = platform::WindowService().Desktop();
  Runtime().desktopWidth = d.width;
  Runtime().desktopHeight = d.height;
  Runtime().desktopBits = d.bitsPerPixel;
  LogText(core_text::kPriorityRaised);
}

int RegisterWindowClass() {
  MainWindow().creating = 1;
  LogText(core_text::kRegisterClass);
  if (!platform::WindowService().RegisterClass(Options().iconId)) {
    Runtime().endFlag = 1;
    LogFailure(core_text::kRegisterClassFailed);
    return -1;
  }
  LogText(core_text::kRegistered);
  if (Options().title.empty()) Options().title = kWindowClassName;
  return 0;
}

// The window rectangle for the scaled client size, centred on the desktop.
platform::WindowRect CentredWindowRect() {
  int width = 0, height = 0;
  ScaledClientSize(&width, &height);
  platform::WindowRect r = platform::WindowService().AdjustRect({0, 0, width, height}, platform::WindowStyle::Windowed);
  const int dx = (Runtime().desktopWidth - r.Width()) / 2;
  const int dy = (Runtime().desktopHeight - r.Height()) / 2;
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

int CreateMainWindow() {
  platform::WindowRect rect;
  if (Runtime().windowMode) {
    LogText(core_text::kCreateWindowed);
    rect = CentredWindowRect();
  } else {
    LogText(core_text::kCreateFullScreen);
    int width = 0, height = 0, bits = 0;
    GetRequestedScreenMode(&width, &height, &bits);
    rect = {0, 0, width, height};
  }
  if (!platform::WindowService().Create(TextForDisplay(Options().title), rect, CurrentStyle())) {
    Runtime().endFlag = 1;
    LogFailure(core_text::kCreateWindowFailed);
    return -1;
  }
  Runtime().mainWindowExists = 1;
  return 0;
}

void PrepareWindowUse() {
  platform::Window& win = platform::WindowService();
  win.Show();
  Runtime().closePosted = 0;
  MainWindow().destroyed = 0;
  Runtime().activeFlag = 1;
  if (!Runtime().windowMode) {
    LogText(core_text::kCursorHidden);
    SetCursorShown(false);
  }
  LogText(core_text::kImeOff);
  win.EnableTextInput(false);
  win.InhibitScreenSaver(true);
  if (Runtime().windowMode) RecordClientRect();
  MainWindow().textCodePage = 1;  // the host's code page is never the Korean one
  ApplyCursorVisibility();
  Runtime().ending = 0;
}

// Counts, over at most 1000 ms, how often each clock moves while the messages
// are pumped, and logs which one is the finer. The choice is kept in
// counterUsed, which nothing reads (the platform's counter is the library's
// high-resolution clock whatever it says), so with the log off the check is
// not run.
void CheckTimerResolution() {
  platform::System& sys = platform::SystemService();
  MainWindowState& w = MainWindow();
  w.counterFrequency = sys.CounterFrequency();
  w.counterUsed = w.counterFrequency != 0;
  w.timerPeriodMs = sys.TimerMinimumPeriodMs();
  if (!w.counterUsed || !LogEnabled()) return;
  LogText(core_text::kTimerCheck);
  int timerCount = 0, counterCount = 0;
  const uint32_t start = sys.Milliseconds();
  uint32_t lastMs = start;
  uint64_t lastCounter = sys.Counter();
  while (timerCount < 60 && counterCount < 60) {
    if (DoProcessMessage() != 0) break;
    const uint32_t ms = sys.Milliseconds();
    const uint64_t counter = sys.Counter();
    if (ms != lastMs) timerCount++;
    if (counter != lastCounter) counterCount++;
    lastMs = ms;
    lastCounter = counter;
    if (ms - start >= 1000) break;
  }
  LogFormat(core_text::kTimerResult, timerCount, counterCount);
  if (counterCount < timerCount) {
    LogFormat(core_text::kUsingMmTimer, static_cast<int>(w.timerPeriodMs));
    w.counterUsed = 0;
  } else {
    LogFormat(core_text::kUsingCounter, w.counterFrequency * 0.001);
  }
}

// The messages of the new window are handled as they come for 200 ms, with
// a 1 ms sleep between looks so that the wait leaves the core free.
void PumpFor200Ms() {
  platform::WindowService().BringToFront(false);
  platform::System& sys = platform::SystemService();
  const uint32_t start = sys.Milliseconds();
  while (sys.Milliseconds() - start <= 199) {
    DoProcessMessage();
    sys.SleepMs(1);
  }
}

}  // namespace

int SetUpMainWindow() {
  ResetWindowState();
  Runtime().mainThreadId = CurrentThreadId32();
  if (CheckSecondInstance() != 0) return -1;
  LogMemoryAndDesktop();
  if (RegisterWindowClass() != 0) return -1;
  if (CreateMainWindow() != 0) return -1;
  PrepareWindowUse();
  CheckTimerResolution();
  Core().randomSeed = platform::SystemService().Milliseconds();
  PumpFor200Ms();
  FitClientArea();
  MainWindow().creating = 0;
  StartMessageThread();
  return 0;
}

void TearDownMainWindow() {
  platform::Window& win = platform::WindowService();
  if (!Runtime().mainWindowExists) {
    platform::SystemService().ReleaseSingleInstance();
    return;
  }
  win.EnableTextInput(true);
  win.InhibitScreenSaver(false);
  win.ShowCursor(true);
  MainWindow().cursorShown = 1;
  if (!Runtime().closePosted) {
    Runtime().closePosted = 1;
    win.PostEvent({platform::WindowEventKind::Close});
  }
  while (DoProcessMessage() == 0) {
  }
  win.UnregisterClass();
  platform::SystemService().ReleaseSingleInstance();
  WaitForMessageThread();
  Runtime().mainWindowExists = 0;
}

}  // namespace gamelib
