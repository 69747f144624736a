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

// The guard is never destroyed: a thread may reach it at any moment, also
// while another one tears the lock down. Only the events come and go.
struct LibraryLockState {
  int recursion = 0;
  int held = 0;
  uint32_t owner = 0;
  Slot queue[kQueueSlots] = {};
  int waiters = 0;
  int setUp = 0;
  int tearDownPending = 0;  // asked for while another thread used the lock
  std::mutex guard;
};

LibraryLockState g_lock;

// Guard held.
void SetUpIfNeeded() {
  if (g_lock.setUp) return;
  for (Slot& slot : g_lock.queue) {
    slot.thread = 0;
    slot.event = new (std::nothrow) ManualEvent();
  }
  g_lock.setUp = 1;
}

// Closes the events once nobody holds the lock or waits for it. Guard held.
void TearDownWhenIdle() {
  if (!g_lock.setUp || !g_lock.tearDownPending || g_lock.held || g_lock.waiters > 0) return;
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

// True when the caller may take the lock now. Guard held.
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

// Releases one level; returns true when a queued thread was woken.
bool Release() {
  std::lock_guard<std::mutex> g(g_lock.guard);
  bool woke = false;
  if (g_lock.recursion == 1) {
    g_lock.held = 0;
    g_lock.owner = kNoOwner;
    woke = g_lock.waiters > 0;
    WakeFront();
  }
  g_lock.recursion--;
  TearDownWhenIdle();
  return woke;
}

// Under the guard: takes the lock, or returns the event to wait on
// (null with a full queue, which polls every 1 ms).
bool TryTake(uint32_t self, ManualEvent** event) {
  std::lock_guard<std::mutex> g(g_lock.guard);
  SetUpIfNeeded();
  if (MayTake(self)) {
    Take(self);
    return true;
  }
  *event = Enqueue(self);
  return false;
}

// The message thread gives up its place; the next in line is woken when
// it had been the front.
void LeaveQueue(uint32_t self) {
  std::lock_guard<std::mutex> g(g_lock.guard);
  for (int i = 0; i < g_lock.waiters; ++i) {
    if (g_lock.queue[i].thread != self) continue;
    RemoveSlot(i);
    if (i == 0) WakeFront();
    break;
  }
  TearDownWhenIdle();
}

}  // namespace

uint32_t CurrentThreadId32() {
  static std::atomic<uint32_t> next{1};
  thread_local uint32_t id = next.fetch_add(1);
  return id;
}

void LockLibrary() {
  const uint32_t self = CurrentThreadId32();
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
  g_lock.tearDownPending = g_lock.setUp;
  TearDownWhenIdle();
}

LockSnapshot InspectLibraryLock() {
  std::lock_guard<std::mutex> g(g_lock.guard);
  return {g_lock.recursion, g_lock.held, g_lock.owner, g_lock.waiters, g_lock.setUp};
}

}  // namespace gamelib
