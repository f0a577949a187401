#include "sound/machine_devices_win32.h"

namespace tolbrix::sound {

ToneDevice* MachineDevices::open(const std::atomic<bool>& cancelled) {
  if (!library_) library_ = loadWaveLibrary();
  if (library_) {
    if (const HWAVEOUT device = WaveDevice::openDefault(*library_)) {
      return &wave_.emplace(*library_, device);
    }
  }
  if (cancelled) return nullptr;
  return &beep_.emplace();
}

void MachineDevices::close() {
  wave_.reset();
  beep_.reset();
}

}  // namespace tolbrix::sound
