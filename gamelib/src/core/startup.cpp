// LibInit and LibEnd: the library comes up and goes down in a fixed order.
#include "core/alloc.h"
#include "core/core_state.h"
#include "core/failure.h"
#include "core/log.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "core/window_state.h"
#include "core_text.h"
#include "files/archive_access.h"
#include "files/file_access.h"
#include "graphics/graph_manager.h"
#include "graphics/screen_ops.h"
#include "input/input_device.h"
#include "platform/services.h"
#include "platform/system.h"
#include "platform/window.h"
#include "sound/sound_device.h"
#include "workers.h"

namespace gamelib {
namespace {

bool RefusesTwentyFourBits() {
  int width = 0, height = 0, bits = 0;
  GetRequestedScreenMode(&width, &height, &bits);
  const int desktopBits = platform::WindowService().Desktop().bitsPerPixel;
  return (desktopBits == 24 && Runtime().windowMode) || bits == 24;
}

// There is no COM on this host: the step keeps its log lines and succeeds.
int InitCom() {
  if (Core().comInitialised) return -1;
  LogText(core_text::kComInit);
  LogText(core_text::kSucceeded);
  Core().comInitialised = 1;
  return 0;
}

void TermCom() {
  if (!Core().comInitialised) return;
  LogText(core_text::kComEnd);
  Core().comInitialised = 0;
}

void InitTextInputBuffer() {
  LogText(core_text::kCharBufferInit);
  LogText(core_text::kCompleted);
}

// Steps after the log is ready; a failure here takes down what came up.
int BringUpDevices() {
  if (InitCom() != 0) return -1;
  if (SetUpMainWindow() != 0) return -1;
  if (InitInput() == -1) return -1;
  InitSoundDevice();  // the library runs without sound when this fails
  if (InitDisplayDevice() < 0) return -1;
  return 0;
}

int FinishStartUp() {
  InitTextInputBuffer();
  Runtime().libraryInitialised = 1;
  DoSetVSyncWait(1);
  if (!Runtime().windowMode) ForceForeground(true);
  DoSetDrawTarget(DRAW_TARGET_BACK);
  DoSetDrawTarget(DRAW_TARGET_FRONT);
  FirstDrawingUse();
  return 0;
}

}  // namespace

int DoLibInit() {
  ForgetFailuresSaid();
  ApplySoftwareScreenOption();
  ResetArchiveTable();
  InstallFileAccessTable(ArchiveEnabled());
  PrepareLogFile(platform::SystemService().CurrentDirectory());
  if (RefusesTwentyFourBits()) {
    return LogFailure(core_text::kNo24BitColor);
  }
  MainWindow().counterFrequency = platform::SystemService().CounterFrequency();
  LogSystemInformation();
  InstallStreamTables();
  InstallDefaultGraphRestore();
  if (BringUpDevices() != 0) {
    DoLibEnd();
    return -1;
  }
  return FinishStartUp();
}

int DoLibEnd() {
  RuntimeState& r = Runtime();
  r.ending = 1;
  SoundEndStep();
  TermGraphicsAndDisplay();
  TermInput();
  TermSoundDevice();
  TearDownMainWindow();
  TermCom();
  r.libraryInitialised = 0;
  // Without a window nothing could ever set the end flag: one call is enough.
  while (DoProcessMessage() == 0 && !r.endFlag && r.mainWindowExists) {
  }
  if (!LogDirectory().empty()) platform::SystemService().SetCurrentDirectory(LogDirectory());
  CloseUnusedArchives();
  ForgetArchiveCache();
  DumpTrackedAllocations();
  return 0;
}

}  // namespace gamelib
