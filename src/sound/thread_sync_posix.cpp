#include <signal.h>

#include "sound/thread_sync.h"

namespace tolbrix::sound {

bool Thread::start(void* (*run)(void*), void* argument, std::size_t stackBytes) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, stackBytes);
  // Blocked here, every signal stays blocked on the new thread from its first instruction on.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const bool started = ::pthread_create(&thread_, &attributes, run, argument) == 0;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace tolbrix::sound
