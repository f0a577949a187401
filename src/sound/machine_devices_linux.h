#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/caught_signals_linux.h"
#include "sound/alsa_device_linux.h"
#include "sound/tone_device.h"

namespace tolbrix::sound {

// A device that sounds one frequency until told otherwise (a speaker, a bell): set at each tone's
// start, on the clock, and to 0 Hz after the last. The devices differ only in what setting writes.
class SwitchedDevice final : public ToneDevice {
 public:
  // Sets the device behind `device` to `frequency` Hz; 0 is quiet (a pause, or the end).
  using Set = void (*)(int device, std::int16_t frequency);

  SwitchedDevice(int device, Set set) : device_(device), set_(set) {}

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  void finish(Time deadline, CancellableSleep& sleep) override {
    sleep.until(std::min(lastEnd_, deadline));
    set_(device_, 0);
  }
  void silence() override {
    set_(device_, 0);
    lastEnd_ = {};  // nothing sounds any more that finish would have to wait for
  }

 private:
  int device_;
  Set set_;
  Time lastEnd_{};
};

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

// The devices of this machine, tried in this order when the first tone is requested: the default
// ALSA device (which also reaches PulseAudio or PipeWire), the PC speaker, the terminal's bell.
// The one that opens is built in place: finding a device allocates nothing of the program's.
class MachineDevices final : public DeviceOpener {
 public:
  // For tests: the sound library's name, and a `root` put before every path of ALSA's
  // configuration and before /dev/input.
  explicit MachineDevices(const char* alsaLibraryName = kAlsaLibraryName, const char* root = "")
      : alsaLibraryName_(alsaLibraryName), root_(root) {}
  ~MachineDevices() override { close(); }

  bool mayOpen() override;
  ToneDevice* open(const std::atomic<bool>& cancelled) override;
  void close() override;

 private:
  const char* alsaLibraryName_;
  const char* root_;
  bool alsaMayPlay_ = true;
  std::optional<AlsaLibrary> library_;  // stays loaded once loaded
  std::optional<AlsaDevice> alsa_;
  std::optional<PcSpeaker> speaker_;
  int bell_ = -1;
  std::optional<SwitchedDevice> switched_;
};

// The controlling terminal for the bell (never standard output), or -1: opened non-blocking, so a
// terminal holding its output back (Ctrl-S) loses the ring rather than delaying the rhythm.
int openTerminalBell();
// The SwitchedDevice::Set of the bell: one ring as each tone begins, none for a pause or the end.
void ringBell(int terminal, std::int16_t frequency);

}  // namespace tolbrix::sound
