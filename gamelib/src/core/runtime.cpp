/*
 * Compares the caller's 32-bit thread id with the recorded main-thread id.
 */
#include "core/runtime.h"

#include "core/lock.h"

namespace gamelib {

bool IsMainThread() { return Runtime().mainThreadId == CurrentThreadId32(); }

}  // namespace gamelib
