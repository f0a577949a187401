/*
 * Finds something to play tones on and hands it out: ALSA first, then the PC speaker, then the
 * terminal's bell. What mayOpen learns about ALSA's configuration decides whether a later open
 * loads the library. The speaker and the bell share switched_, which differs between them only in
 * the descriptor and the setter it gets.
 */
#include "sound/machine_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolbrix::sound {

int openTerminalBell() {
  return ::open("/dev/tty", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void ringBell(int terminal, std::int16_t frequency) {
  if (frequency != 0) (void)!::write(terminal, "\a", 1);
}

bool MachineOutputs::mayOpen() {
  alsaMayPlay_ = alsaMayFindADevice(root_);
  struct stat status {};
  if (alsaMayPlay_ || ::stat("/dev/input", &status) == 0) return true;
  // Opened only to learn whether there is a terminal; openBell opens its own.
  const int terminal = openTerminalBell();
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

ToneOutput* MachineOutputs::openSpeaker() {
  const int fd = openPcSpeakerDevice();
  if (fd < 0) return nullptr;
  speaker_.emplace(fd);
  return &switched_.emplace(fd, &PcSpeaker::set);
}

ToneOutput* MachineOutputs::openBell() {
  bell_ = openTerminalBell();
  if (bell_ < 0) return nullptr;
  return &switched_.emplace(bell_, &ringBell);
}

ToneOutput* MachineOutputs::open(const std::atomic<bool>& cancelled) {
  if (ToneOutput* output = openAlsa()) return output;
  if (cancelled) return nullptr;
  if (ToneOutput* output = openSpeaker()) return output;
  return openBell();
}

void MachineOutputs::close() {
  // switched_ goes before the speaker and the bell, whose descriptors it was given.
  switched_.reset();
  speaker_.reset();
  if (bell_ >= 0) ::close(bell_);
  bell_ = -1;
  alsa_.reset();
}

}  // namespace tolbrix::sound
