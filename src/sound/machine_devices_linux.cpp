#include "sound/machine_devices_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolbrix::sound {

void SwitchedDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (!sleep.until(tone.start)) return;
  set_(device_, tone.frequency);
  lastEnd_ = tone.end;
}

int openTerminalBell() {
  return ::open("/dev/tty", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void ringBell(int terminal, std::int16_t frequency) {
  if (frequency != 0) (void)!::write(terminal, "\a", 1);
}

bool MachineDevices::mayOpen() {
  alsaMayPlay_ = alsaMayFindADevice(root_);
  const char* input = joinedPath({root_, "/dev/input"});  // where the PC speaker would be
  struct stat status {};
  if (alsaMayPlay_ || (input != nullptr && ::stat(input, &status) == 0)) return true;
  // The bell is then the one device left: kept open for the sound thread.
  if (bell_ < 0) bell_ = openTerminalBell();
  return bell_ >= 0;
}

ToneDevice* MachineDevices::open(const std::atomic<bool>& cancelled) {
  if (!library_ && alsaMayPlay_) library_ = loadAlsaLibrary(alsaLibraryName_);
  AlsaPcm* pcm = library_ ? AlsaDevice::openDefault(*library_) : nullptr;
  if (pcm != nullptr) return &alsa_.emplace(*library_, pcm);
  if (cancelled) return nullptr;
  if (const int fd = openPcSpeakerDevice(); fd >= 0) {
    speaker_.emplace(fd);
    return &switched_.emplace(fd, &PcSpeaker::set);
  }
  if (bell_ < 0) bell_ = openTerminalBell();
  return bell_ < 0 ? nullptr : &switched_.emplace(bell_, &ringBell);
}

void MachineDevices::close() {
  switched_.reset();
  speaker_.reset();
  if (bell_ >= 0) ::close(bell_);
  bell_ = -1;
  alsa_.reset();
}

}  // namespace tolbrix::sound
