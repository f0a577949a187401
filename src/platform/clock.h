#pragma once

#include <time.h>

#include <chrono>

namespace tolbrix::platform {

// Monotonic time since an arbitrary start; a tone schedule, a pause and a deadline count in it.
using Time = std::chrono::nanoseconds;

class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  virtual Time now() = 0;
  virtual void sleepUntil(Time when) = 0;

  void sleepFor(Time length) { sleepUntil(now() + length); }
};

// CLOCK_MONOTONIC, the clock std::chrono::steady_clock counts on Linux.
Time monotonicNow();
// `when` as the calls that wait until a CLOCK_MONOTONIC time take it.
timespec toTimespec(Time when);

class SteadyClock final : public Clock {
 public:
  Time now() override;
  void sleepUntil(Time when) override;
};

}  // namespace tolbrix::platform
