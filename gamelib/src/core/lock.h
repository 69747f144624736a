// LibraryLock: the one library-wide call lock. Recursive by thread id, handed
// over in arrival order through a fixed queue of manual-reset events.
#pragma once

#include <atomic>
#include <cstdint>

namespace gamelib {

void LockLibrary();
void UnlockLibrary();

// The message thread's variant: waits in 1000 ms slices and gives up (leaving
// the queue) once endFlag is set. Returns true when the lock was taken.
bool LockLibraryForMessageThread(const std::atomic<int>& endFlag);
// Wakes a thread queued for the lock so that the message thread, once the
// end flag is set, leaves without waiting out its 1000 ms slice.
void WakeQueuedThread(uint32_t thread);
// Releases like UnlockLibrary but hands over without yielding.
void UnlockLibraryFromMessageThread();

// Closes the events and the guard; the next LockLibrary sets them up again.
void TearDownLibraryLock();

// A small, stable 32-bit id of the calling thread (never 0 or -1).
uint32_t CurrentThreadId32();

// What a test may look at.
struct LockSnapshot {
  int recursion;
  int held;
  uint32_t owner;
  int waiters;
  int setUp;
};
LockSnapshot InspectLibraryLock();

class LockScope {
 public:
  LockScope() { LockLibrary(); }
  ~LockScope() { UnlockLibrary(); }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;
};

}  // namespace gamelib
