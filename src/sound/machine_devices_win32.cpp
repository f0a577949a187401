/*
 * Plays tones on Windows through the default wave device or, when its library or the device does
 * not open, through Beep.
 */
#include "sound/machine_devices_win32.h"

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

ToneDevice* MachineDevices::open(const std::atomic<bool>& cancelled) {
  if (!library_) library_ = loadWaveLibrary();
  if (library_) {
    if (const HWAVEOUT device = WaveDevice::openDefault(*library_)) {
      return &wave_.emplace(*library_, device);
    }
  }
  // Checked only after the wave attempt: a wave device that opened is returned even when
  // cancelled, and just the fallback is skipped.
  if (cancelled) return nullptr;
  return &beep_.emplace();
}

void MachineDevices::close() {
  wave_.reset();
  beep_.reset();
}

}  // namespace tolbrix::sound
