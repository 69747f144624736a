#include "core/lock.h"

#include <chrono>
#include <memory>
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

struct LibraryLockState {
  int recursion = 0;
  int held = 0;
  uint32_t owner = 0;
  Slot queue[kQueueSlots] = {};
  int waiters = 0;
  std::atomic<int> setUp{0};
  std::mutex* guard = nullptr;
};

LibraryLockState g_lock;
std::mutex g_setUpMutex;  // makes the first set-up safe when two threads race to it

void SetUpIfNeeded() {
  if (g_lock.setUp.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> g(g_setUpMutex);
  if (g_lock.setUp.load(std::memory_order_relaxed)) return;
  for (Slot& slot : g_lock.queue) {
    slot.thread = 0;
    slot.event = new (std::nothrow) ManualEvent();
  }
  g_lock.guard = new std::mutex();
  g_lock.setUp.store(1, std::memory_order_release);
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

// Step 3: true when the caller may take the lock now. Guard held.
bool MayTake(uint32_t self) {
  if (g_lock.held) return g_lock.owner == self;
  if (g_lock.waiters == 0) return true;
  if (g_lock.queue[0].thread == self) {
    RemoveSlot(0);
    return true;
  }
  return false;
}

void Take(uint32_t self) {
  g_lock.held = 1;
  g_lock.owner = self;
  g_lock.recursion++;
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

// Releases one level; returns true when a queued thread should be woken.
bool Release(ManualEvent** front) {
  std::lock_guard<std::mutex> g(*g_lock.guard);
  bool wake = false;
  if (g_lock.recursion == 1) {
    g_lock.held = 0;
    g_lock.owner = kNoOwner;
    wake = g_lock.waiters > 0;
    if (wake) *front = g_lock.queue[0].event;
  }
  g_lock.recursion--;
  return wake;
}

}  // namespace

uint32_t CurrentThreadId32() {
  static std::atomic<uint32_t> next{1};
  thread_local uint32_t id = next.fetch_add(1);
  return id;
}

void LockLibrary() {
  SetUpIfNeeded();
  const uint32_t self = CurrentThreadId32();
  for (;;) {
    ManualEvent* event = nullptr;
    {
      std::lock_guard<std::mutex> g(*g_lock.guard);
      if (MayTake(self)) {
        Take(self);
        return;
      }
      event = Enqueue(self);
    }
    WaitOn(event);  // a full queue (null event) polls every 1 ms
  }
}

void UnlockLibrary() {
  ManualEvent* front = nullptr;
  if (Release(&front)) {
    if (front) front->Set();
    std::this_thread::yield();
  }
}

bool LockLibraryForMessageThread(const std::atomic<int>& endFlag) {
  SetUpIfNeeded();
  const uint32_t self = CurrentThreadId32();
  for (;;) {
    ManualEvent* event = nullptr;
    {
      std::lock_guard<std::mutex> g(*g_lock.guard);
      if (MayTake(self)) {
        Take(self);
        return true;
      }
      event = Enqueue(self);
    }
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
    // Leaving because the library is ending: take our slot out of the queue.
    ManualEvent* wake = nullptr;
    {
      std::lock_guard<std::mutex> g(*g_lock.guard);
      for (int i = 0; i < g_lock.waiters; ++i) {
        if (g_lock.queue[i].thread != self) continue;
        RemoveSlot(i);
        if (i == 0 && g_lock.waiters > 0) wake = g_lock.queue[0].event;
        break;
      }
    }
    if (wake) wake->Set();
    return false;
  }
}

void WakeQueuedThread(uint32_t thread) {
  if (!g_lock.setUp.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> g(*g_lock.guard);
  for (int i = 0; i < g_lock.waiters; ++i) {
    if (g_lock.queue[i].thread == thread && g_lock.queue[i].event) g_lock.queue[i].event->Set();
  }
}

void UnlockLibraryFromMessageThread() {
  ManualEvent* front = nullptr;
  if (Release(&front) && front) front->Set();
}

void TearDownLibraryLock() {
  std::lock_guard<std::mutex> g(g_setUpMutex);
  if (!g_lock.setUp.load()) return;
  g_lock.setUp.store(0);
  for (Slot& slot : g_lock.queue) {
    delete slot.event;
    slot.event = nullptr;
    slot.thread = 0;
  }
  g_lock.waiters = 0;
  delete g_lock.guard;
  g_lock.guard = nullptr;
}

LockSnapshot InspectLibraryLock() {
  if (!g_lock.setUp.load()) return {g_lock.recursion, g_lock.held, g_lock.owner, g_lock.waiters, 0};
  std::lock_guard<std::mutex> g(*g_lock.guard);
  return {g_lock.recursion, g_lock.held, g_lock.owner, g_lock.waiters, 1};
}

}  // namespace gamelib
