/*
 * Waits until woken or a monotonic deadline passes; callers hold the mutex and recheck, as wakeups
 * may be spurious.
 */
#include "sound/thread_sync.h"

namespace tolbrix::sound {

void Condition::waitUntil(Mutex& mutex, platform::Time when) {
  const timespec until = platform::toTimespec(when);
  ::pthread_cond_clockwait(&condition_, mutex.native(), CLOCK_MONOTONIC, &until);
}

}  // namespace tolbrix::sound
