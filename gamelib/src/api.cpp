// Public entry points: take the call lock, see that the platform services are
// in place, run the worker, return its result.
#include "core/default_host.h"
#include "core/lock.h"
#include "workers.h"

namespace {

// Held by every public entry for its whole duration.
struct EntryScope {
  EntryScope() { gamelib::InstallDefaultHostWhereMissing(); }
  gamelib::LockScope lock;  // taken before the constructor's body runs
};

}  // namespace

#define GAMELIB_LOCKED(Ret, Name, Params, Args) \
  Ret Name Params {                              \
    EntryScope entry;                            \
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
    EntryScope entry;
    result = gamelib::DoLibEnd();
  }
  gamelib::TearDownLibraryLock();
  return result;
}
