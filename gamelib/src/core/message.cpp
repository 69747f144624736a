// ProcessMessage, the background MessageThread and the wait for activation.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/failure.h"
#include "core/lock.h"
#include "core/log.h"
#include "core/message.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "core_text.h"
#include "graphics/screen_ops.h"
#include "input/frame_input.h"
#include "input/input_device.h"
#include "platform/services.h"
#include "platform/system.h"
#include "sound/music.h"
#include "workers.h"

namespace gamelib {
namespace {

constexpr int kMessagesPerCall = 5;

// The screen-saver request goes first so that it is refused before anything
// else runs; then the thread's own messages, then the window's.
bool NextMessage(platform::WindowEvent* e) {
  platform::Window& win = platform::WindowService();
  if (win.PeekEvent(e) && e->kind == platform::WindowEventKind::ScreenSaver) return win.TakeEvent(e);
  if (win.TakeEventOfKind(platform::WindowEventKind::Quit, e)) return true;
  return win.TakeEvent(e);
}

// On the main thread an inactive window keeps the caller here, pumping and
// sleeping, until it is activated again or closed.
void PumpMessages() {
  RuntimeState& r = Runtime();
  platform::System& sys = platform::SystemService();
  int dispatched = 0;
  bool quiet = false;
  while ((!r.closePosted && !r.activeFlag) || (!quiet && !r.endFlag && dispatched < kMessagesPerCall)) {
    quiet = true;
    if (!r.activeFlag) sys.SleepMs(1);
    platform::WindowEvent e;
    while (NextMessage(&e)) {
      if (e.kind == platform::WindowEventKind::Activate) r.activeFlag = (e.value & 0xFFFF) != 0;
      if (r.endFlag) return;
      if (e.kind == platform::WindowEventKind::Quit) r.endFlag = 1;
      WindowProcedure(e);
      if (++dispatched >= kMessagesPerCall) break;
      quiet = false;
    }
    if (!r.activeFlag) sys.SleepMs(1);  // the background housekeeping has no work here
    if (r.endFlag) break;
    if (!IsMainThread()) break;
  }
}

// The program's own ProcessMessage ends an input frame; the library's waits
// that pump messages (a window-mode change, a rebuilt screen, a sound played
// to its end) do not, so no frame's edges are lost inside another call.
bool CalledByTheProgram() {
  const char* operation = OperationUnderWay();
  return operation && std::strcmp(operation, "ProcessMessage") == 0;
}

void MessageThreadMain() {
  MainWindow().messageThreadId = CurrentThreadId32();
  RuntimeState& r = Runtime();
  while (!r.endFlag) {
    if (!LockLibraryForMessageThread(r.endFlag)) break;
    const int result = DoProcessMessage();
    UnlockLibraryFromMessageThread();
    if (result < 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(17));
  }
  MainWindow().messageThreadEnded = 1;
}

// A program may return from main without LibEnd: the thread must be gone
// before the window state it runs on is destroyed.
void StopMessageThreadAtExit() {
  if (!MainWindow().messageThread.joinable()) return;
  Runtime().endFlag = 1;
  WaitForMessageThread();
}

}  // namespace

int DoProcessMessage() {
  MainWindowState& w = MainWindow();
  RuntimeState& r = Runtime();
  if (w.inProcessMessage) return 0;
  if (r.mainWindowExists) {
    PumpMessages();
    if (IsMainThread()) {
      if (!r.windowMode) platform::WindowService().ShowCursor(w.cursorShown != 0);
      RefreshKeyboard();
      if (CalledByTheProgram()) EndInputFrame();
    }
    UpdatePadVibration();
  }
  MusicFrameStep();
  return r.endFlag ? -1 : 0;
}

void StartMessageThread() {
  MainWindowState& w = MainWindow();
  w.messageThreadEnded = 0;
  w.messageThreadId = 0;
  static const bool stopAtExit = std::atexit(StopMessageThreadAtExit) == 0;
  (void)stopAtExit;
  try {
    w.messageThread = std::thread(MessageThreadMain);
  } catch (...) {
    w.messageThreadEnded = 1;
    LogText(core_text::kMessageThreadFailed);
  }
}

void WaitForMessageThread() {
  MainWindowState& w = MainWindow();
  if (w.messageThread.joinable() && w.messageThread.get_id() == std::this_thread::get_id()) {
    w.messageThread.detach();  // a fatal stop on the thread itself
    return;
  }
  // The end flag is set by now: a thread queued for the lock may leave.
  if (w.messageThreadId) WakeQueuedThread(w.messageThreadId);
  while (!w.messageThreadEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (w.messageThread.joinable()) w.messageThread.join();
}

// Without a window no activation can ever come: nothing to wait for.
void WaitWhileInactive() {
  if (MainWindow().painting || Runtime().activeFlag || !Runtime().mainWindowExists) return;
  while (DoProcessMessage() == 0 && !Runtime().activeFlag) {
  }
  RestoreLostGraphs();
}

}  // namespace gamelib
