#include "platform/terminal_settings.h"

#include <unistd.h>

namespace tolbrix::platform {
namespace {

constexpr tcflag_t kLocalModesOff = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t kInputModesOff = IXON;

}  // namespace

termios keyWaitSettings(termios found) {
  found.c_lflag &= ~kLocalModesOff;
  found.c_iflag &= ~kInputModesOff;
  found.c_cc[VMIN] = 1;
  found.c_cc[VTIME] = 0;
  return found;
}

bool inForegroundOf(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  // No job control applies to a terminal that is not the controlling one.
  if (foreground < 0) return true;
  return foreground == ::getpgrp();
}

}  // namespace tolbrix::platform
