#include "sound/terminal_bell.h"

#include <fcntl.h>
#include <unistd.h>

namespace tolbrix::sound {

TerminalBell::~TerminalBell() {
  ::close(fd_);
}

void TerminalBell::sound(std::int16_t frequency) {
  if (frequency == 0) return;
  // A terminal that holds its output back loses the ring rather than delaying the rhythm.
  (void)!::write(fd_, "\a", 1);
}

int openTerminalBellDevice() {
  return ::open("/dev/tty", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace tolbrix::sound
