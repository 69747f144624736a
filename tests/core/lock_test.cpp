// The call lock with real threads: recursion, arrival-order hand-over, the
// message thread's variant, teardown and set-up again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/lock.h"
#include "gamelib/gamelib.h"

using namespace gamelib;
using namespace std::chrono_literals;

namespace {

// Waits (bounded) until the queue holds n threads.
bool WaitForWaiters(int n) {
  for (int i = 0; i < 5000; ++i) {
    if (InspectLibraryLock().waiters == n) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// A thread that takes the lock, notes that it was served, and lets go.
std::thread TakeAndRelease(std::atomic<bool>* served) {
  return std::thread([served] {
    LockLibrary();
    *served = true;
    UnlockLibrary();
  });
}

}  // namespace

TEST(LibraryLock, RecursesOnTheSameThreadAndReleasesAtTheOutermostUnlock) {
  LockLibrary();
  LockLibrary();
  EXPECT_EQ(InspectLibraryLock().recursion, 2);
  UnlockLibrary();
  EXPECT_EQ(InspectLibraryLock().held, 1);
  UnlockLibrary();
  LockSnapshot s = InspectLibraryLock();
  EXPECT_EQ(s.held, 0);
  EXPECT_EQ(s.recursion, 0);
  EXPECT_EQ(s.owner, 0xFFFFFFFFu);
}

// Threads that take and release the lock (some a level deeper) as fast as
// they can, a plain counter changed only while holding it: no change is
// lost and the lock ends free with nobody queued.
TEST(LibraryLock, OnlyOneThreadHoldsItAtATime) {
  constexpr int kThreads = 4, kRounds = 20000;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &counter] {
      for (int i = 0; i < kRounds; ++i) {
        LockLibrary();
        if ((i + t) % 7 == 0) LockLibrary();
        const int seen = counter;
        if (i % 64 == 0) std::this_thread::yield();
        counter = seen + 1;
        if ((i + t) % 7 == 0) UnlockLibrary();
        UnlockLibrary();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, kThreads * kRounds);
  const LockSnapshot s = InspectLibraryLock();
  EXPECT_EQ(s.held, 0);
  EXPECT_EQ(s.recursion, 0);
  EXPECT_EQ(s.waiters, 0);
}

TEST(LibraryLock, PublicOperationInsideAHeldLockDoesNotBlock) {
  LockLibrary();
  std::thread t([] {});  // another thread exists; the owner still passes through
  EXPECT_EQ(SetAppLogEnabled(0), 0);
  EXPECT_EQ(InspectLibraryLock().recursion, 1);
  UnlockLibrary();
  t.join();
}

TEST(LibraryLock, HandsOverInArrivalOrder) {
  LockLibrary();
  std::mutex orderMutex;
  std::vector<int> order;
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([i, &orderMutex, &order] {
      LockLibrary();
      {
        std::lock_guard<std::mutex> g(orderMutex);
        order.push_back(i);
      }
      UnlockLibrary();
    });
    ASSERT_TRUE(WaitForWaiters(i + 1)) << "thread " << i << " did not queue";
  }
  UnlockLibrary();
  for (auto& t : threads) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(LibraryLock, ReleasedLockCannotBeOvertakenWhileOthersQueue) {
  LockLibrary();
  std::atomic<int> step{0};
  std::vector<int> order;
  std::mutex m;
  std::thread queued([&] {
    LockLibrary();
    { std::lock_guard<std::mutex> g(m); order.push_back(1); }
    UnlockLibrary();
  });
  ASSERT_TRUE(WaitForWaiters(1));
  UnlockLibrary();
  // The releasing thread comes straight back; it must queue behind the waiter.
  LockLibrary();
  { std::lock_guard<std::mutex> g(m); order.push_back(0); }
  UnlockLibrary();
  queued.join();
  EXPECT_EQ(order, (std::vector<int>{1, 0}));
  (void)step;
}

TEST(LibraryLock, MessageThreadTakesTheLockAfterTheOwnerReleases) {
  std::atomic<int> endFlag{0};
  LockLibrary();
  std::atomic<bool> got{false};
  std::thread message([&] {
    if (LockLibraryForMessageThread(endFlag)) {
      got = true;
      UnlockLibraryFromMessageThread();
    }
  });
  ASSERT_TRUE(WaitForWaiters(1));
  EXPECT_FALSE(got);
  UnlockLibrary();
  message.join();
  EXPECT_TRUE(got);
}

TEST(LibraryLock, MessageThreadLeavesTheQueueWhenTheEndFlagIsSet) {
  std::atomic<int> endFlag{0};
  LockLibrary();
  std::atomic<int> result{-1};
  std::thread message([&] { result = LockLibraryForMessageThread(endFlag) ? 1 : 0; });
  ASSERT_TRUE(WaitForWaiters(1));
  // A second thread queues behind the message thread.
  std::atomic<bool> secondGot{false};
  std::thread second = TakeAndRelease(&secondGot);
  ASSERT_TRUE(WaitForWaiters(2));
  endFlag = 1;
  message.join();  // leaves within one 1000 ms slice
  EXPECT_EQ(result, 0);
  EXPECT_EQ(InspectLibraryLock().waiters, 1);
  UnlockLibrary();
  second.join();
  EXPECT_TRUE(secondGot);
}

TEST(LibraryLock, WokenMessageThreadLeavesWithoutWaitingOutItsSlice) {
  std::atomic<int> endFlag{0};
  LockLibrary();
  std::atomic<uint32_t> id{0};
  std::atomic<int> result{-1};
  std::thread message([&] {
    id = CurrentThreadId32();
    result = LockLibraryForMessageThread(endFlag) ? 1 : 0;
  });
  ASSERT_TRUE(WaitForWaiters(1));
  std::this_thread::sleep_for(20ms);  // now inside its 1000 ms wait
  const auto start = std::chrono::steady_clock::now();
  endFlag = 1;
  WakeQueuedThread(id);
  message.join();
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(InspectLibraryLock().waiters, 0);
  EXPECT_LT(waited, 900ms) << "left only at the end of the slice";
  UnlockLibrary();
}

TEST(LibraryLock, TearDownThenSetUpAgainOnTheNextCall) {
  LockLibrary();
  UnlockLibrary();
  TearDownLibraryLock();
  EXPECT_EQ(InspectLibraryLock().setUp, 0);
  TearDownLibraryLock();  // twice is harmless
  EXPECT_EQ(SetAppLogEnabled(1), 0);
  EXPECT_EQ(InspectLibraryLock().setUp, 1);
  EXPECT_EQ(InspectLibraryLock().held, 0);
}

// A teardown asked for while another thread waits for the lock closes
// nothing under it: the waiter is served, and the lock goes down once idle.
TEST(LibraryLock, TearDownWhileAThreadWaitsWaitsForTheLockToBeIdle) {
  LockLibrary();
  std::atomic<bool> served{false};
  std::thread waiter = TakeAndRelease(&served);
  ASSERT_TRUE(WaitForWaiters(1));
  UnlockLibrary();
  TearDownLibraryLock();
  waiter.join();
  EXPECT_TRUE(served);
  const LockSnapshot s = InspectLibraryLock();
  EXPECT_EQ(s.setUp, 0) << "torn down by the last release";
  EXPECT_EQ(s.waiters, 0);
  EXPECT_EQ(s.held, 0);
}
