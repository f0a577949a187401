#pragma once

#include <optional>

#include "sound/alsa_device_linux.h"
#include "sound/pc_speaker_linux.h"
#include "sound/switched_device.h"
#include "sound/tone_device.h"

namespace tolbrix::sound {

// The devices of this machine, tried in this order when the first tone is requested: the default
// ALSA device (which also reaches PulseAudio or PipeWire), the PC speaker, the terminal's bell.
// The one that opens is built in place: finding a device allocates nothing of the program's.
class MachineDevices final : public DeviceOpener {
 public:
  // `alsaLibraryName` and `root` (put before every path of ALSA's configuration and before
  // /dev/input) are for tests.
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
