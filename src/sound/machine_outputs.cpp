#include "sound/machine_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include "sound/alsa_presence.h"

namespace tolbrix::sound {

bool MachineOutputs::mayOpen() {
  alsaMayPlay_ = alsaMayFindADevice();
  struct stat status {};
  if (alsaMayPlay_ || ::stat("/dev/input", &status) == 0) return true;
  const int terminal = openTerminalBellDevice();
  if (terminal < 0) return false;
  ::close(terminal);
  return true;
}

ToneOutput* MachineOutputs::openAlsa() {
  if (!library_ && !alsaMayPlay_) return nullptr;
  if (!library_) library_ = loadAlsaLibrary(alsaLibraryName_);
  if (!library_) return nullptr;
  AlsaPcm* pcm = AlsaOutput::openDefault(*library_);
  if (pcm == nullptr) return nullptr;
  return &alsa_.emplace(*library_, pcm);
}

ToneOutput* MachineOutputs::openSwitch(int fd, bool isSpeaker) {
  if (fd < 0) return nullptr;
  ToneSwitch& toneSwitch = isSpeaker ? static_cast<ToneSwitch&>(speaker_.emplace(fd))
                                     : static_cast<ToneSwitch&>(bell_.emplace(fd));
  return &switched_.emplace(toneSwitch);
}

ToneOutput* MachineOutputs::open(const std::atomic<bool>& cancelled) {
  if (ToneOutput* output = openAlsa()) return output;
  if (cancelled) return nullptr;
  if (ToneOutput* output = openSwitch(openPcSpeakerDevice(), true)) return output;
  return openSwitch(openTerminalBellDevice(), false);
}

void MachineOutputs::close() {
  switched_.reset();
  speaker_.reset();
  bell_.reset();
  alsa_.reset();
}

}  // namespace tolbrix::sound
