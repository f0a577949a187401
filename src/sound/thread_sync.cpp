#include "sound/thread_sync.h"

#include <time.h>

#include <cerrno>

namespace tolbrix::sound {

std::chrono::nanoseconds monotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

bool Condition::waitFor(Mutex& mutex, std::chrono::nanoseconds length) {
  if (length <= std::chrono::nanoseconds::zero()) return false;
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
  until.tv_sec += static_cast<time_t>(seconds.count());
  until.tv_nsec += static_cast<long>((length - seconds).count());
  if (until.tv_nsec >= 1'000'000'000L) {
    until.tv_nsec -= 1'000'000'000L;
    ++until.tv_sec;
  }
  return ::pthread_cond_clockwait(&condition_, mutex.native(), CLOCK_MONOTONIC, &until) !=
         ETIMEDOUT;
}

}  // namespace tolbrix::sound
