// The orderly stop for states the library cannot recover from.
#include <cstdlib>

#include "core/failure.h"
#include "core/lock.h"
#include "core/log.h"
#include "workers.h"

namespace gamelib {

void log_detail::FatalExitWithText(const char* text) {
  // Held to the end (recursively when a public operation holds it already),
  // so that the message thread never runs beside the shutdown.
  LockLibrary();
  LogData(text);
  LogData("\n");
  NoteFailureText(text);
  TellFailuresNow();
  DoLibEnd();
  TearDownLibraryLock();
  std::exit(-1);
}

void FatalExit(const Message& text) { log_detail::FatalExitWithText(Chosen(text)); }

}  // namespace gamelib
