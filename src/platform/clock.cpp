/*
 * Reads and waits on CLOCK_MONOTONIC, converting between timespec and the nanosecond count of
 * Time.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace tolbrix::platform {

Time monotonicNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// Whole seconds first, then what is left: 1'500'000'000 ns becomes {1, 500'000'000}.
timespec toTimespec(Time when) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((when - seconds).count())};
}

Time SteadyClock::now() {
  return monotonicNow();
}

void SteadyClock::sleepUntil(Time when) {
  const timespec ts = toTimespec(when);
  // The deadline is absolute, so a wait resumed after a signal does not grow longer.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace tolbrix::platform
