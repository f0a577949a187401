#pragma once

#include <optional>

#include "sound/alsa_library.h"
#include "sound/alsa_output.h"
#include "sound/pc_speaker.h"
#include "sound/switched_output.h"
#include "sound/terminal_bell.h"
#include "sound/tone_output.h"

namespace tolbrix::sound {

// The outputs of this machine, tried in this order when the first tone is requested: the default
// ALSA device (which also reaches PulseAudio or PipeWire), the PC speaker, the terminal's bell.
// The one that opens is built in place: finding an output allocates nothing of the program's.
class MachineOutputs final : public OutputOpener {
 public:
  explicit MachineOutputs(const char* alsaLibraryName = kAlsaLibraryName)
      : alsaLibraryName_(alsaLibraryName) {}
  ~MachineOutputs() override { close(); }
  MachineOutputs(const MachineOutputs&) = delete;
  MachineOutputs& operator=(const MachineOutputs&) = delete;

  // ALSA may be configured, an input device folder exists, or there is a controlling terminal.
  bool mayOpen() override;
  ToneOutput* open(const std::atomic<bool>& cancelled) override;
  void close() override;

 private:
  ToneOutput* openAlsa();
  ToneOutput* openSwitch(int fd, bool isSpeaker);

  const char* alsaLibraryName_;
  bool alsaMayPlay_ = true;
  std::optional<AlsaLibrary> library_;  // stays loaded once loaded
  std::optional<AlsaOutput> alsa_;
  std::optional<PcSpeaker> speaker_;
  std::optional<TerminalBell> bell_;
  std::optional<SwitchedOutput> switched_;
};

}  // namespace tolbrix::sound
