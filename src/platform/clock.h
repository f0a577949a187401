#pragma once

#include <chrono>

namespace tolbrix::platform {

// Monotonic time since an arbitrary start; a tone schedule, a pause and a deadline count in it.
using Time = std::chrono::nanoseconds;

// The time every wait of the run counts on.
class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  virtual Time now() = 0;
  virtual void sleepUntil(Time when) = 0;
  // A thread that waits on the clock, other than the one that made it, says when it starts and
  // when it ends, so that a clock of the tests' can keep time for all of them. The real clock
  // needs neither.
  virtual void threadStarts() {}
  virtual void threadEnds() {}

  void sleepFor(Time length) { sleepUntil(now() + length); }
};

// The system's monotonic clock.
class SteadyClock final : public Clock {
 public:
  Time now() override;
  void sleepUntil(Time when) override;
};

}  // namespace tolbrix::platform
