#include "sound/thread_sync.h"

namespace tolbrix::sound {

// Windows sends no signals to threads: only the stack is the thread's own.
bool Thread::start(void* (*run)(void*), void* argument, std::size_t stackBytes) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, stackBytes);
  const bool started = ::pthread_create(&thread_, &attributes, run, argument) == 0;
  ::pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace tolbrix::sound
