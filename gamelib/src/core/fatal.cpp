// The orderly stop for states the library cannot recover from.
#include <cstdlib>

#include "core/lock.h"
#include "core/log.h"
#include "workers.h"

namespace gamelib {

void FatalExit(const char* text) {
  LogText(text);
  LogText("\n");
  DoLibEnd();
  TearDownLibraryLock();
  std::exit(-1);
}

}  // namespace gamelib
