#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/caught_signals_linux.h"

namespace tolbrix::sound {

// Reads the input device `fd`'s event bits of `type` into `bits` (EVIOCGBIT); negative on failure.
using EventBitsReader = int (*)(int fd, unsigned type, unsigned char* bits, std::size_t size);
// Whether `fd` is a character device that takes tones (an input device reporting EV_SND with
// SND_TONE): nothing else may be written input events to. `read` is the ioctl, or a test's own.
bool isToneDevice(int fd, EventBitsReader read = nullptr);

// The first speaker device of this machine that opens for writing and is a tone device, or -1.
int openPcSpeakerDevice();

// The PC speaker through the kernel's input device. It would go on sounding after the process is
// gone, so while a PcSpeaker lives, a signal that ends or stops the process turns it off first.
class PcSpeaker {
 public:
  // Takes `fd`, already known to be a tone device.
  explicit PcSpeaker(int fd);
  ~PcSpeaker();

  // The SwitchedDevice::Set of the speaker on `fd`; kept silent after a signal until resumed.
  static void set(int fd, std::int16_t frequency);

 private:
  int fd_;
  platform::CaughtSignals signals_;
};

}  // namespace tolbrix::sound
