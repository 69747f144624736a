// Public entry points: take the call lock, see that the platform services are
// in place, run the worker, tell its failures, return its result.
#include "core/default_host.h"
#include "core/failure.h"
#include "core/lock.h"
#include "workers.h"

namespace {

// Held by every public entry for its whole duration.
struct EntryScope {
  explicit EntryScope(const char* operation) : call(operation) { gamelib::InstallDefaultHostWhereMissing(); }
  gamelib::LockScope lock;  // taken before the constructor's body runs
  gamelib::CallScope call;  // its failures are told before the lock is let go
};

}  // namespace

#define GAMELIB_LOCKED(Ret, Name, Params, Args) \
  Ret Name Params {                              \
    EntryScope entry{#Name};                     \
    return gamelib::Do##Name Args;               \
  }
#define GAMELIB_CLOSING(Ret, Name, Params, Args)
#define GAMELIB_PURE(Ret, Name, Params, Args)
#include "gamelib/operation_list.h"
#undef GAMELIB_LOCKED
#undef GAMELIB_CLOSING
#undef GAMELIB_PURE

int LibEnd() {
  int result;
  {
    EntryScope entry{"LibEnd"};
    result = gamelib::DoLibEnd();
  }
  gamelib::TearDownLibraryLock();
  return result;
}
