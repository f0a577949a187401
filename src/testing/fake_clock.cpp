/*
 * Keeps a time that jumps ahead once enough threads wait on it. A waiting thread lists itself,
 * lets the clock try to move on, then blocks until its time has come or its predicate holds.
 * Threads that start or end change the count that decides when time may jump, and one mutex guards
 * all of this state.
 */
#include "testing/fake_clock.h"

#include <algorithm>

namespace tolbrix::testing {

platform::Time FakeClock::now() {
  const std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::sleepUntil(platform::Time when) {
  std::unique_lock lock(mutex_);
  sleeps_.push_back(when);
  if (when > now_) wait({when, nullptr}, lock);
}

void FakeClock::waitUntil(const std::function<bool()>& released) {
  std::unique_lock lock(mutex_);
  wait({platform::Time::max(), &released}, lock);
}

void FakeClock::wait(const Waiter& waiter, std::unique_lock<std::mutex>& lock) {
  // The list holds only the address, so the entry is erased below before the caller's waiter goes
  // out of scope.
  waiters_.push_back(&waiter);
  moveOn();
  if (!changed_.wait_for(lock, kPatience, [&] { return isDue(waiter); })) {
    ++stalls_;
    // Out of patience, a sleeper pulls the clock up to its own wake-up; a waiter with a predicate
    // simply returns.
    if (waiter.released == nullptr) now_ = std::max(now_, waiter.when);
  }
  std::erase(waiters_, &waiter);
}

bool FakeClock::isDue(const Waiter& waiter) const {
  return waiter.released != nullptr ? (*waiter.released)() : now_ >= waiter.when;
}

// When no thread runs, time moves on to the earliest wake-up.
void FakeClock::moveOn() {
  int waiting = 0;
  platform::Time next = platform::Time::max();
  for (const Waiter* waiter : waiters_) {
    // A waiter that is due is about to run, so it counts as running and holds time still.
    if (isDue(*waiter)) continue;
    ++waiting;
    next = std::min(next, waiter->when);
  }
  if (waiting < threads_ || next == platform::Time::max()) return;
  // At time 10 with a stop at 12 by 5, a wake-up at 13 moves the clock to 18. Clearing stopAt_
  // makes the jump happen once.
  if (now_ < stopAt_ && next > stopAt_) {
    next += stopBy_;
    stopAt_ = platform::Time::max();
  }
  now_ = next;
  changed_.notify_all();
}

void FakeClock::threadStarts() {
  const std::lock_guard lock(mutex_);
  ++threads_;
}

void FakeClock::threadEnds() {
  const std::lock_guard lock(mutex_);
  --threads_;
  // With one thread fewer, those left may all be waiting already.
  moveOn();
}

void FakeClock::releaseWaiters() {
  const std::lock_guard lock(mutex_);
  changed_.notify_all();
  moveOn();
}

void FakeClock::advance(platform::Time by) {
  const std::lock_guard lock(mutex_);
  now_ += by;
  changed_.notify_all();
}

void FakeClock::stopAt(platform::Time at, platform::Time by) {
  const std::lock_guard lock(mutex_);
  stopAt_ = at;
  stopBy_ = by;
}

int FakeClock::stalls() {
  const std::lock_guard lock(mutex_);
  return stalls_;
}

std::vector<platform::Time> FakeClock::sleeps() {
  const std::lock_guard lock(mutex_);
  return sleeps_;
}

}  // namespace tolbrix::testing
