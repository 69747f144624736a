// The core's state in one record: what start-up, the main window, the message
// pump, the log and the handle check numbers keep between calls. The views
// Runtime(), MainWindow(), Options() and Facts() are parts of it.
//
// Not in it, on purpose: the library lock (threads reach it at any moment,
// also while the library goes down) and the tracked allocator (its list is
// the memory still in use). Both live as long as the process.
#pragma once

#include <cstdint>
#include <string>

#include "core/runtime.h"
#include "core/system_info.h"
#include "core/text_choice.h"
#include "core/window_state.h"

namespace gamelib {

struct LogState {
  bool enabled = true;
  std::string directory;  // empty: no file, only the terminal copy
  int indent = 0;
  bool midLine = false;
  uint32_t startTime = 0;
};

struct CoreState {
  RuntimeState runtime;
  WindowOptions options;  // the option setters' values: they survive every LibInit
  TextChoice text;        // likewise
  MainWindowState mainWindow;
  SystemFacts facts;
  LogState log;
  int checkNumbers[16] = {};  // the next check number of each handle kind
  int comInitialised = 0;
  uint32_t randomSeed = 0;  // the clock at window set-up; nothing draws from it yet
};

CoreState& Core();

// Puts the core back as a fresh process has it, options and log included.
// Only while the library is down: the message thread has ended by then.
void ResetCore();

}  // namespace gamelib
