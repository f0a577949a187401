#include <windows.h>

#include "sound/tone_player.h"

namespace tolbrix::sound {
namespace {

// What the thread runs and its handle, for the entry point Windows calls.
struct Started {
  void* (*run)(void*);
  void* argument;
  HANDLE handle;
};

DWORD WINAPI enter(LPVOID started) {
  const Started& what = *static_cast<const Started*>(started);
  what.run(what.argument);
  return 0;
}

}  // namespace

// A slim lock needs no setting up beyond its initial value, and no destroying.
Mutex::Mutex() {
  native_.make(SRWLOCK(SRWLOCK_INIT));
}
void Mutex::lock() {
  ::AcquireSRWLockExclusive(&native_.as<SRWLOCK>());
}
void Mutex::unlock() {
  ::ReleaseSRWLockExclusive(&native_.as<SRWLOCK>());
}

// Windows sends no signals to threads: only the stack is the thread's own.
bool Thread::start(void* (*run)(void*), void* argument, std::size_t stackBytes) {
  Started& started = native_.make(Started{run, argument, nullptr});
  started.handle = ::CreateThread(nullptr, stackBytes, &enter, &started,
                                  STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  return started.handle != nullptr;
}

void Thread::join() {
  const HANDLE handle = native_.as<Started>().handle;
  ::WaitForSingleObject(handle, INFINITE);
  ::CloseHandle(handle);
}

}  // namespace tolbrix::sound
