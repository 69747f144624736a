// The orderly stop for states the library cannot recover from.
#include <cstdlib>

#include "core/lock.h"
#include "core/log.h"
#include "workers.h"

namespace gamelib {

void FatalExit(const char* text) {
  // Held to the end (recursively when a public operation holds it already),
  // so that the message thread never runs beside the shutdown.
  LockLibrary();
  LogText(text);
  LogText("\n");
  DoLibEnd();
  TearDownLibraryLock();
  std::exit(-1);
}

}  // namespace gamelib
