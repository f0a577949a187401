/*
 * Puts the player's lock and thread on POSIX threads, each system object built inside its owner's
 * NativeRoom, where later calls reach it through as().
 */
#include <pthread.h>
#include <signal.h>

#include "sound/tone_player.h"

namespace tolbrix::sound {

Mutex::Mutex() {
  native_.make(pthread_mutex_t(PTHREAD_MUTEX_INITIALIZER));
}
void Mutex::lock() {
  ::pthread_mutex_lock(&native_.as<pthread_mutex_t>());
}
void Mutex::unlock() {
  ::pthread_mutex_unlock(&native_.as<pthread_mutex_t>());
}

bool Thread::start(void* (*run)(void*), void* argument, std::size_t stackBytes) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, stackBytes);
  // Blocked here, every signal stays blocked on the new thread from its first instruction on.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_t& thread = native_.make(pthread_t{});
  // Kept rather than returned at once: the caller's signal mask must come back even when no thread
  // was created.
  const bool started = ::pthread_create(&thread, &attributes, run, argument) == 0;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::pthread_attr_destroy(&attributes);
  return started;
}

// Call it once, and only after start returned true: joining releases the thread, and its handle is
// then no longer valid.
void Thread::join() {
  ::pthread_join(native_.as<pthread_t>(), nullptr);
}

}  // namespace tolbrix::sound
