/*
 * Implements SteadyClock with the performance counter for readings and Sleep for waits, rechecked
 * against the counter.
 */
#include <windows.h>

#include "platform/clock.h"

namespace tolbrix::platform {

Time SteadyClock::now() {
  LARGE_INTEGER count{};
  LARGE_INTEGER frequency{};
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  // Split so that only the remainder, less than one second of ticks, is multiplied by
  // 1'000'000'000; the whole count could overflow 64 bits.
  const auto seconds = count.QuadPart / frequency.QuadPart;
  const auto rest = count.QuadPart % frequency.QuadPart;
  return std::chrono::seconds(seconds) +
         std::chrono::nanoseconds(rest * 1'000'000'000 / frequency.QuadPart);
}

void SteadyClock::sleepUntil(Time when) {
  // Sleep counts whole milliseconds, so the last one is rounded up.
  for (Time left = when - now(); left > Time{}; left = when - now()) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left);
    ::Sleep(static_cast<DWORD>(milliseconds.count()));
  }
}

}  // namespace tolbrix::platform
