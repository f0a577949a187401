/*
 * Builds terminal settings as changed copies of the ones found and answers questions about them;
 * nothing here calls tcsetattr, so applying a result is the caller's step.
 */
#include "platform/terminal_settings_linux.h"

#include <unistd.h>

namespace tolbrix::platform {
namespace {

constexpr tcflag_t kLocalModesOff = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t kInputModesOff = IXON;

}  // namespace

termios pauseSettings(termios found) {
  found.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  return found;
}

termios keyWaitSettings(termios found) {
  found.c_lflag &= ~kLocalModesOff;
  found.c_iflag &= ~kInputModesOff;
  found.c_cc[VMIN] = 1;
  // With VMIN 1 and VTIME 0 a read blocks, with no timeout, until a byte is there.
  found.c_cc[VTIME] = 0;
  return found;
}

// Goes field by field because a memcmp would also compare padding bytes, which may differ between
// equal settings.
bool sameSettings(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag || a.c_line != b.c_line) {
    return false;
  }
  for (int i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

bool inForegroundOf(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  // No job control applies to a terminal that is not the controlling one.
  if (foreground < 0) return true;
  return foreground == ::getpgrp();
}

}  // namespace tolbrix::platform
