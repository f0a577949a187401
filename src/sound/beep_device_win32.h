#pragma once

#include <windows.h>

#include "sound/tone_device.h"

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

}  // namespace tolbrix::sound
