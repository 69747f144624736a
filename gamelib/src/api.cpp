// Public entry points: take the call lock, run the worker, return its result.
#include "core/lock.h"
#include "workers.h"

#define GAMELIB_LOCKED(Ret, Name, Params, Args) \
  Ret Name Params {                              \
    gamelib::LockScope lock;                     \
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
    gamelib::LockScope lock;
    result = gamelib::DoLibEnd();
  }
  gamelib::TearDownLibraryLock();
  return result;
}
