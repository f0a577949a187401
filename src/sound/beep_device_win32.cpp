#include "sound/beep_device_win32.h"

#include <chrono>

namespace tolbrix::sound {

void BeepDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (!sleep.until(tone.start)) return;
  const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(tone.end - tone.start);
  // A pause, or a Beep that fails, keeps the time all the same.
  if (tone.frequency == 0 ||
      beep_(static_cast<DWORD>(tone.frequency), static_cast<DWORD>(length.count())) == 0) {
    sleep.until(tone.end);
  }
}

}  // namespace tolbrix::sound
