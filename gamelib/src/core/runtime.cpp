#include "core/runtime.h"

#include "core/lock.h"

namespace gamelib {

RuntimeState& Runtime() {
  static RuntimeState state;
  return state;
}

bool IsMainThread() { return Runtime().mainThreadId == CurrentThreadId32(); }

}  // namespace gamelib
