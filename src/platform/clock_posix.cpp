/*
 * Implements SteadyClock over CLOCK_MONOTONIC, so setting the wall clock moves neither the
 * readings nor a pending deadline.
 */
#include <time.h>

#include <cerrno>

#include "platform/clock.h"

namespace tolbrix::platform {

Time SteadyClock::now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

void SteadyClock::sleepUntil(Time when) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when);
  const timespec ts{static_cast<time_t>(seconds.count()),
                    static_cast<long>((when - seconds).count())};
  // Only an interrupting signal repeats the call; any other result, an error included, ends the
  // wait.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace tolbrix::platform
