#pragma once

#include <pthread.h>

#include <cstddef>

// The sound thread's system calls, through pthread on both platforms (winpthreads on Windows).
namespace tolbrix::sound {

// pthread's lock: std::mutex reports failures by throwing, and no exception runtime is linked.
// Set up by its initializer and never destroyed, which glibc's lock needs no call for.
class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() { ::pthread_mutex_lock(&mutex_); }
  void unlock() { ::pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

class Thread {
 public:
  // Starts `run(argument)` on a thread of its own with a stack of `stackBytes`, whatever the limit
  // the process runs under, and with no signal delivered to it; false when it cannot be started.
  bool start(void* (*run)(void*), void* argument, std::size_t stackBytes);
  // Waits for the started thread to end.
  void join() { ::pthread_join(thread_, nullptr); }

 private:
  pthread_t thread_{};
};

}  // namespace tolbrix::sound
