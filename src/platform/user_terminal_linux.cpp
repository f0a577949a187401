#include "platform/user_terminal_linux.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/key_wait_linux.h"
#include "platform/terminal_settings_linux.h"

namespace tolbrix::platform {
namespace {

// False when the descriptor can no longer give a key.
bool waitReadable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  int found = 0;
  do {
    found = ::poll(&ready, 1, -1);
  } while (found < 0 && errno == EINTR);
  return found == 1 && (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

// Returns at the key, at end of input, or when the terminal is hung up or lost to the background.
void consumeOneKey(int fd) {
  char key = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &key, 1);
    if (got == 1) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN && waitReadable(fd)) continue;
    return;
  }
  // The rest of a key that sends several bytes, such as an arrow key.
  ::tcflush(fd, TCIFLUSH);
}

}  // namespace

bool UserTerminal::inputIsTerminal() {
  return ::isatty(input_) == 1;
}
bool UserTerminal::outputIsTerminal() {
  return ::isatty(output_) == 1;
}

bool UserTerminal::inForeground() {
  return inForegroundOf(input_);
}

void UserTerminal::awaitKey() {
  termios found{};
  if (!inForegroundOf(input_) || ::tcgetattr(input_, &found) != 0) return;
  KeyWait wait(input_, found);
  // Keys typed during the pause are discarded with the rest, so they are not shown either.
  wait.pause();
  clock_.sleepFor(kPause);
  if (wait.enter()) consumeOneKey(input_);
}

}  // namespace tolbrix::platform
