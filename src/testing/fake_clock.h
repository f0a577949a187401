#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "testing/patience.h"

namespace tolbrix::testing {

// A clock of the tests': time stands still while any thread on it runs, and moves on at once to
// the earliest wake-up when every one of them waits, so that threads waiting on each other keep
// time as they would on a real clock, and a wait of seconds takes none. The thread that made the
// clock counts from the start, any other from threadStarts() to threadEnds().
class FakeClock final : public platform::Clock {
 public:
  platform::Time now() override;
  void sleepUntil(platform::Time when) override;
  void threadStarts() override;
  void threadEnds() override;

  void advance(platform::Time by);
  // Every time a sleep was asked to end at, in order.
  [[nodiscard]] std::vector<platform::Time> sleeps();
  // Waits as a thread on the clock does, but for `released()` rather than a time; call
  // releaseWaiters() once it may hold. `released` is read with the clock's lock held.
  void waitUntil(const std::function<bool()>& released);
  void releaseWaiters();
  // Time that moves past `at` jumps `by` further, as for a process stopped there that long.
  void stopAt(platform::Time at, platform::Time by);
  // Waits the clock ended because some thread neither waited nor ended within the tests'
  // patience: each is a test that hung.
  [[nodiscard]] int stalls();

 private:
  struct Waiter {
    platform::Time when;
    const std::function<bool()>* released;
  };
  void wait(const Waiter& waiter, std::unique_lock<std::mutex>& lock);
  bool isDue(const Waiter& waiter) const;
  void moveOn();

  std::mutex mutex_;
  std::condition_variable changed_;
  platform::Time now_{std::chrono::seconds(1000)};
  std::vector<platform::Time> sleeps_;
  std::vector<const Waiter*> waiters_;
  int threads_ = 1;
  int stalls_ = 0;
  platform::Time stopAt_ = platform::Time::max();
  platform::Time stopBy_{};
};

}  // namespace tolbrix::testing
