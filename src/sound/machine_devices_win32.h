#pragma once

#include <windows.h>

#include <optional>

#include "sound/tone_device.h"
#include "sound/wave_device_win32.h"

namespace tolbrix::sound {

// Tones through Beep: each sounds for its length as it starts, and a pause is waited out. Beep
// takes the whole tone's time, so a drop shows only at the next tone.
class BeepDevice final : public ToneDevice {
 public:
  // Beep, or a test's stand-in.
  using BeepCall = BOOL(WINAPI*)(DWORD frequency, DWORD milliseconds);

  explicit BeepDevice(BeepCall beep = nullptr) : beep_(beep != nullptr ? beep : &::Beep) {}

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  // Beep has sounded each tone to its end by the time it returns.
  void finish(Time /*deadline*/, CancellableSleep& /*sleep*/) override {}
  void silence() override {}

 private:
  BeepCall beep_;
};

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
