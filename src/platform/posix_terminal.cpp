/*
 * Tells whether standard input and output are terminals, and waits for one key by switching the
 * input terminal to unbuffered, silent reading and back.
 */
#include "platform/posix_terminal.h"

#include <termios.h>
#include <unistd.h>

namespace tolbrix::platform {

bool PosixTerminal::inputIsConsole() { return ::isatty(0) == 1; }
bool PosixTerminal::outputIsConsole() { return ::isatty(1) == 1; }

void PosixTerminal::awaitKey() {
  termios saved{};
  if (::tcgetattr(0, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  // One byte is enough to end the read, and no timeout ends it earlier.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSAFLUSH, &raw);
  char key = 0;
  (void)::read(0, &key, 1);
  ::tcsetattr(0, TCSAFLUSH, &saved);
}

}  // namespace tolbrix::platform
