#pragma once

#include <array>
#include <cstddef>
#include <new>

// The sound thread and its lock, over each platform's own threads (thread_sync_<platform>.cpp):
// this header names no system type, so that the player above it is the same on every platform.
namespace tolbrix::sound {

// Room for a system object held in place, its size and alignment checked where it is built.
template <std::size_t kBytes>
class NativeRoom {
 public:
  template <typename T>
  T& make(const T& initial) {
    static_assert(sizeof(T) <= kBytes && alignof(T) <= alignof(std::max_align_t));
    return *::new (bytes_.data()) T(initial);
  }
  template <typename T>
  T& as() {
    return *std::launder(reinterpret_cast<T*>(bytes_.data()));
  }

 private:
  alignas(std::max_align_t) std::array<std::byte, kBytes> bytes_{};
};

// The system's lock: std::mutex reports failures by throwing, and no exception runtime is linked.
// Never destroyed, which neither platform's lock needs a call for.
class Mutex {
 public:
  Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock();
  void unlock();

 private:
  NativeRoom<64> native_;
};

class Thread {
 public:
  // Starts `run(argument)` on a thread of its own with a stack of `stackBytes`, whatever the limit
  // the process runs under, and with no signal delivered to it; false when it cannot be started.
  bool start(void* (*run)(void*), void* argument, std::size_t stackBytes);
  void join();

 private:
  NativeRoom<32> native_;
};

}  // namespace tolbrix::sound
