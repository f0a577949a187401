#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/caught_signals.h"

namespace tolbrix::sound {

// Reads the event bits of `type` that the input device `fd` reports into `bits` (EVIOCGBIT);
// negative on failure.
using EventBitsReader = int (*)(int fd, unsigned type, unsigned char* bits, std::size_t size);

// Whether `fd` is a character device that takes tones (an input device reporting EV_SND with
// SND_TONE): anything else must not be written input events to. `read` is the ioctl; tests give
// their own.
bool isToneDevice(int fd, EventBitsReader read = nullptr);

// The descriptor of the first speaker device of this machine that can be opened for writing, or
// -1. Looks only at fixed places, and checks each with isToneDevice.
int openPcSpeakerDevice();

// The PC speaker through the kernel's input device. It would go on sounding after the process is
// gone, so while a PcSpeaker lives, a signal that ends or stops the process turns it off first.
class PcSpeaker {
 public:
  // Takes `fd`, already known to be a tone device.
  explicit PcSpeaker(int fd);
  // Turns the speaker off and closes it.
  ~PcSpeaker();
  PcSpeaker(const PcSpeaker&) = delete;
  PcSpeaker& operator=(const PcSpeaker&) = delete;

  // The SwitchedOutput::Set of the speaker on `fd`; nothing sounds from a signal's turning it
  // off until the run continues.
  static void set(int fd, std::int16_t frequency);

 private:
  int fd_;
  platform::CaughtSignals signals_;
};

}  // namespace tolbrix::sound
