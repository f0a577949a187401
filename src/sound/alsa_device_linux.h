#pragma once

#include "sound/alsa_library_linux.h"
#include "sound/tone_device.h"
#include "sound/tone_samples.h"

namespace tolbrix::sound {

// Tones as a square wave on the default playback device, mono 16-bit, written as each is handed
// over: the device's buffer holds them all with their lead-in, and keeps the time. No call waits
// on the device but a bounded poll; one that takes nothing is waited for until the player gives up.
class AlsaDevice final : public ToneDevice {
 public:
  // Null when the device cannot be opened or does not take the format.
  [[nodiscard]] static AlsaPcm* openDefault(const AlsaLibrary& library);

  AlsaDevice(const AlsaLibrary& library, AlsaPcm* pcm) : library_(library), pcm_(pcm) {}
  ~AlsaDevice() override;

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  void finish(Time deadline, CancellableSleep& sleep) override;
  void silence() override;

  static constexpr unsigned kRate = 48000;
  static constexpr unsigned kLatencyMicroseconds = 500'000;  // both tones (0.33 s) and a lead-in

 private:
  const AlsaLibrary& library_;
  AlsaPcm* pcm_;
  ToneSamples samples_{kRate};
  bool failed_ = false;  // until silence: the device took no more
};

}  // namespace tolbrix::sound
