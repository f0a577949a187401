#pragma once

#include <pthread.h>

#include "platform/clock.h"

namespace tolbrix::sound {

// pthread's own lock and condition: std::mutex and std::condition_variable report failures by
// throwing, and the program links no exception runtime. Both are set up statically and never
// destroyed, which glibc's need no call for: a run without tones then calls none of these.
class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() { ::pthread_mutex_lock(&mutex_); }
  void unlock() { ::pthread_mutex_unlock(&mutex_); }
  pthread_mutex_t* native() { return &mutex_; }

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

// Waits with the mutex held by the caller, on the monotonic clock.
class Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  void wait(Mutex& mutex) { ::pthread_cond_wait(&condition_, mutex.native()); }
  // Waits at most until `when` on platform::monotonicNow()'s clock; may wake before it.
  void waitUntil(Mutex& mutex, platform::Time when);
  void notifyAll() { ::pthread_cond_broadcast(&condition_); }

 private:
  pthread_cond_t condition_ = PTHREAD_COND_INITIALIZER;
};

}  // namespace tolbrix::sound
