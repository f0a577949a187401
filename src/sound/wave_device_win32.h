#pragma once

#include <cstdint>

#include "sound/tone_device.h"
#include "sound/tone_samples.h"
#include "sound/wave_library_win32.h"

namespace tolbrix::sound {

// Tones as a square wave on the default wave device, mono 16-bit, handed over in chunks
// as each tone is: the device keeps the time. As the Linux device, the first tone after silence
// waits out the rest of its tick before it sounds.
class WaveDevice final : public ToneDevice {
 public:
  // Null when no device opens.
  [[nodiscard]] static HWAVEOUT openDefault(const WaveLibrary& library);

  WaveDevice(const WaveLibrary& library, HWAVEOUT device) : library_(library), device_(device) {}
  ~WaveDevice() override;

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  void finish(Time deadline, CancellableSleep& sleep) override;
  void silence() override;

  static constexpr unsigned kRate = 48000;

 private:
  bool submit();
  void stop();

  const WaveLibrary& library_;
  HWAVEOUT device_;
  ToneSamples samples_{kRate};
  std::size_t next_ = 0;  // the chunk being filled
  bool failed_ = false;   // until silence: the device took no more
};

}  // namespace tolbrix::sound
