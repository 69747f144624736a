// A manual-reset event: stays signalled until reset, wakes every waiter.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace gamelib {

class ManualEvent {
 public:
  void Set() {
    std::lock_guard<std::mutex> g(mutex_);
    signalled_ = true;
    cv_.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> g(mutex_);
    signalled_ = false;
  }
  void Wait() {
    std::unique_lock<std::mutex> g(mutex_);
    cv_.wait(g, [this] { return signalled_; });
  }
  // Returns true when the event was signalled within the time-out.
  bool WaitFor(int milliseconds) {
    std::unique_lock<std::mutex> g(mutex_);
    return cv_.wait_for(g, std::chrono::milliseconds(milliseconds), [this] { return signalled_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

}  // namespace gamelib
