#include "core/core_state.h"

#include <memory>

namespace gamelib {

CoreState& Core() {
  static CoreState core;  // made on first use: the library may be called before main
  return core;
}

RuntimeState& Runtime() { return Core().runtime; }
WindowOptions& Options() { return Core().options; }
MainWindowState& MainWindow() { return Core().mainWindow; }
SystemFacts& Facts() { return Core().facts; }

void ResetCore() {
  CoreState& core = Core();
  // The atomics and the thread handle cannot be assigned: the record is made anew.
  if (core.mainWindow.messageThread.joinable()) core.mainWindow.messageThread.join();
  std::destroy_at(&core);
  std::construct_at(&core);
}

}  // namespace gamelib
