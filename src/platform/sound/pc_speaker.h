#pragma once

#include <memory>

#include "platform/sound/timed_tone_output.h"

namespace tolbrix::platform::sound {

// Whether `fd` is a character device that takes tones (an input device reporting EV_SND with
// SND_TONE): anything else must not be written input events to.
bool isToneDevice(int fd);

// The PC speaker through the kernel's input device, set to a frequency or off.
class PcSpeaker final : public ToneSwitch {
 public:
  // Takes `fd`, already known to be a tone device. Until destroyed, a signal that ends the process
  // turns the speaker off first.
  explicit PcSpeaker(int fd);
  ~PcSpeaker() override;

  void sound(std::int16_t frequency) override;
  void quiet() override;

 private:
  int fd_;
};

// The first speaker device of this machine that can be opened for writing; null when none can.
std::unique_ptr<PcSpeaker> openPcSpeaker();

}  // namespace tolbrix::platform::sound
