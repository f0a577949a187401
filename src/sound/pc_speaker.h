#pragma once

#include <optional>

#include "platform/caught_signals.h"
#include "sound/switched_output.h"

namespace tolbrix::sound {

// Whether `fd` is a character device that takes tones (an input device reporting EV_SND with
// SND_TONE): anything else must not be written input events to.
bool isToneDevice(int fd);

// The PC speaker through the kernel's input device, set to a frequency or off. It would go on
// sounding after the process is gone, so while it is open a signal that ends or stops the
// process turns it off first.
class PcSpeaker final : public ToneSwitch {
 public:
  // Takes `fd`, already known to be a tone device.
  explicit PcSpeaker(int fd);
  ~PcSpeaker() override;
  PcSpeaker(const PcSpeaker&) = delete;
  PcSpeaker& operator=(const PcSpeaker&) = delete;

  void sound(std::int16_t frequency) override;
  void quiet() override;

 private:
  int fd_;
  platform::CaughtSignals signals_;
};

// The descriptor of the first speaker device of this machine that can be opened for writing, or
// -1. Looks only at fixed places, and checks each with isToneDevice.
int openPcSpeakerDevice();

}  // namespace tolbrix::sound
