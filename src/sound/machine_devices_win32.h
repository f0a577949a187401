#pragma once

#include <optional>

#include "sound/beep_device_win32.h"
#include "sound/tone_device.h"
#include "sound/wave_device_win32.h"

namespace tolbrix::sound {

// The devices of a Windows machine, tried in this order when the first tone is requested: the
// default wave device, with winmm.dll loaded only then, and Beep. The one that opens is
// built in place.
class MachineDevices final : public DeviceOpener {
 public:
  ~MachineDevices() override { close(); }

  // Beep is always there.
  bool mayOpen() override { return true; }
  ToneDevice* open(const std::atomic<bool>& cancelled) override;
  void close() override;

 private:
  std::optional<WaveLibrary> library_;  // stays loaded once loaded
  std::optional<WaveDevice> wave_;
  std::optional<BeepDevice> beep_;
};

}  // namespace tolbrix::sound
