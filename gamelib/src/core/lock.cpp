#include "core/lock.h"

#include <chrono>
#include <mutex>
#include <new>
#include <thread>

#include "core/manual_event.h"

namespace gamelib {
namespace {

constexpr int kQueueSlots = 4096;
constexpr uint32_t kNoOwner = 0xFFFFFFFFu;

struct Slot {
  uint32_t thread;
  ManualEvent* event;
};

// Who holds the lock, in one word that a thread can take and give back with
// a single atomic exchange while nobody else wants it: the owner's thread id
// in the low 32 bits (0: free), the recursion count from bit 33, and bit 32,
// "slow", set while the lock must go through the guard (threads are queued,
// the events are not set up, or a teardown waits). Every change but the
// owner's own takes and releases with slow clear happens under the guard.
constexpr uint64_t kOwnerBits = 0xFFFFFFFFu;
constexpr uint64_t kSlow = uint64_t{1} << 32;
constexpr int kRecursionShift = 33;
constexpr uint64_t kOneLevel = uint64_t{1} << kRecursionShift;

uint32_t OwnerOf(uint64_t word) { return static_cast<uint32_t>(word & kOwnerBits); }
int RecursionOf(uint64_t word) { return static_cast<int>(word >> kRecursionShift); }

// The guard is never destroyed: a thread may reach it at any moment, also
// while another one tears the lock down. Only the events come and go.
struct LibraryLockState {
  std::atomic<uint64_t> word{kSlow};
  Slot queue[kQueueSlots] = {};
  int waiters = 0;
  int setUp = 0;
  int tearDownPending = 0;  // asked for while another thread used the lock
  std::mutex guard;
};

LibraryLockState g_lock;

// Stops the owner-only fast paths before the guard's holder decides
// anything; returns the word as it was. Guard held.
uint64_t HoldFastPaths() { return g_lock.word.fetch_or(kSlow, std::memory_order_acq_rel) | kSlow; }

// Lets the fast paths run again once nothing needs the guard. Guard held.
void SettleSlowPath() {
  if (g_lock.waiters == 0 && g_lock.setUp && !g_lock.tearDownPending)
    g_lock.word.fetch_and(~kSlow, std::memory_order_acq_rel);
}

bool Held() { return OwnerOf(g_lock.word.load(std::memory_order_acquire)) != 0; }

// Guard held.
void SetUpIfNeeded() {
  if (g_lock.setUp) return;
  for (Slot& slot : g_lock.queue) {
    slot.thread = 0;
    slot.event = new (std::nothrow) ManualEvent();
  }
  g_lock.setUp = 1;
}

// Closes the events once nobody holds the lock or waits for it. Guard held,
// fast paths held.
void TearDownWhenIdle() {
  if (!g_lock.setUp || !g_lock.tearDownPending || Held() || g_lock.waiters > 0) return;
  g_lock.tearDownPending = 0;
  g_lock.setUp = 0;
  for (Slot& slot : g_lock.queue) {
    delete slot.event;
    slot.event = nullptr;
    slot.thread = 0;
  }
}

// Signals the front of the queue. Guard held, so that the event cannot be
// closed between choosing it and signalling it.
void WakeFront() {
  if (g_lock.waiters > 0 && g_lock.queue[0].event) g_lock.queue[0].event->Set();
}

// Removes queue slot i: later slots move forward, the removed slot's event
// goes to the slot that became free at the end. Guard held.
void RemoveSlot(int i) {
  ManualEvent* event = g_lock.queue[i].event;
  for (int j = i; j < g_lock.waiters - 1; ++j) g_lock.queue[j] = g_lock.queue[j + 1];
  g_lock.waiters--;
  g_lock.queue[g_lock.waiters].thread = 0;
  g_lock.queue[g_lock.waiters].event = event;
}

// True when the caller may take the lock now. Guard held, fast paths held.
bool MayTake(uint32_t self, uint64_t word) {
  if (OwnerOf(word) != 0) return OwnerOf(word) == self;
  if (g_lock.waiters == 0) return true;
  if (g_lock.queue[0].thread == self) {
    RemoveSlot(0);
    return true;
  }
  return false;
}

// Guard held, fast paths held.
void Take(uint32_t self, uint64_t word) {
  const uint64_t levels = OwnerOf(word) == self ? word & ~(kOwnerBits | kSlow) : 0;
  g_lock.word.store(self | kSlow | (levels + kOneLevel), std::memory_order_release);
}

// Joins the queue, or finds the caller's place when it is queued already (a
// thread woken while the lock is still held keeps its place instead of joining
// a second time, which would leave it waiting on an event nobody signals).
// Returns the slot's event, or null when the queue is full.
ManualEvent* Enqueue(uint32_t self) {
  for (int i = 0; i < g_lock.waiters; ++i) {
    if (g_lock.queue[i].thread == self) return g_lock.queue[i].event;
  }
  if (g_lock.waiters == kQueueSlots) return nullptr;
  Slot& slot = g_lock.queue[g_lock.waiters++];
  slot.thread = self;
  return slot.event;
}

void WaitOn(ManualEvent* event) {
  if (event) {
    event->Wait();
    event->Reset();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The owner's release of one level without the guard; false when the slow
// path has to run it.
bool ReleaseFast() {
  uint64_t word = g_lock.word.load(std::memory_order_relaxed);
  while (!(word & kSlow) && RecursionOf(word) > 0) {
    const uint64_t next = RecursionOf(word) == 1 ? 0 : word - kOneLevel;
    if (g_lock.word.compare_exchange_weak(word, next, std::memory_order_release, std::memory_order_relaxed))
      return true;
  }
  return false;
}

// Releases one level; returns true when a queued thread was woken.
bool Release() {
  if (ReleaseFast()) return false;
  std::lock_guard<std::mutex> g(g_lock.guard);
  const uint64_t word = HoldFastPaths();
  bool woke = false;
  if (RecursionOf(word) == 1) {
    g_lock.word.store(kSlow, std::memory_order_release);
    woke = g_lock.waiters > 0;
    WakeFront();
  } else if (RecursionOf(word) > 1) {
    g_lock.word.store(word - kOneLevel, std::memory_order_release);
  }
  TearDownWhenIdle();
  SettleSlowPath();
  return woke;
}

// The take of a free lock nobody waits for, or of one more level by its
// owner, without the guard.
bool TakeFast(uint32_t self) {
  uint64_t word = 0;
  if (g_lock.word.compare_exchange_strong(word, self | kOneLevel, std::memory_order_acquire,
                                          std::memory_order_relaxed))
    return true;
  while (OwnerOf(word) == self && !(word & kSlow)) {
    if (g_lock.word.compare_exchange_weak(word, word + kOneLevel, std::memory_order_relaxed)) return true;
  }
  return false;
}

// Under the guard: takes the lock, or returns the event to wait on
// (null with a full queue, which polls every 1 ms).
bool TryTake(uint32_t self, ManualEvent** event) {
  std::lock_guard<std::mutex> g(g_lock.guard);
  SetUpIfNeeded();
  const uint64_t word = HoldFastPaths();
  const bool taken = MayTake(self, word);
  if (taken) Take(self, word);
  else *event = Enqueue(self);
  SettleSlowPath();
  return taken;
}

// The message thread gives up its place; the next in line is woken when
// it had been the front.
void LeaveQueue(uint32_t self) {
  std::lock_guard<std::mutex> g(g_lock.guard);
  HoldFastPaths();
  for (int i = 0; i < g_lock.waiters; ++i) {
    if (g_lock.queue[i].thread != self) continue;
    RemoveSlot(i);
    if (i == 0) WakeFront();
    break;
  }
  TearDownWhenIdle();
  SettleSlowPath();
}

}  // namespace

uint32_t CurrentThreadId32() {
  static std::atomic<uint32_t> next{1};
  thread_local uint32_t id = next.fetch_add(1);
  return id;
}

void LockLibrary() {
  const uint32_t self = CurrentThreadId32();
  if (TakeFast(self)) return;
  ManualEvent* event = nullptr;
  while (!TryTake(self, &event)) WaitOn(event);
}

void UnlockLibrary() {
  if (Release()) std::this_thread::yield();
}

bool LockLibraryForMessageThread(const std::atomic<int>& endFlag) {
  const uint32_t self = CurrentThreadId32();
  for (;;) {
    ManualEvent* event = nullptr;
    if (TryTake(self, &event)) return true;
    if (!event) {  // queue full: poll, still watching the end flag
      if (endFlag.load()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    bool signalled = event->WaitFor(0);
    while (!signalled && !endFlag.load()) signalled = event->WaitFor(1000);
    if (signalled) {
      event->Reset();
      // Woken with the library ending (WakeQueuedThread): leave at once
      // instead of at the end of the slice.
      if (!endFlag.load()) continue;
    }
    LeaveQueue(self);
    return false;
  }
}

void WakeQueuedThread(uint32_t thread) {
  std::lock_guard<std::mutex> g(g_lock.guard);
  for (int i = 0; i < g_lock.waiters; ++i) {
    if (g_lock.queue[i].thread == thread && g_lock.queue[i].event) g_lock.queue[i].event->Set();
  }
}

void UnlockLibraryFromMessageThread() { Release(); }

void TearDownLibraryLock() {
  std::lock_guard<std::mutex> g(g_lock.guard);
  HoldFastPaths();
  g_lock.tearDownPending = g_lock.setUp;
  TearDownWhenIdle();
  SettleSlowPath();
}

LockSnapshot InspectLibraryLock() {
  std::lock_guard<std::mutex> g(g_lock.guard);
  const uint64_t word = g_lock.word.load(std::memory_order_acquire);
  const uint32_t owner = OwnerOf(word);
  return {RecursionOf(word), owner != 0, owner != 0 ? owner : kNoOwner, g_lock.waiters, g_lock.setUp};
}

}  // namespace gamelib
