#pragma once

#include <termios.h>

namespace tolbrix::platform {

// The settings for the key wait, made from the ones found: one byte at a time as it is typed, no
// echo, and no key with a meaning of its own (interrupt, quit, suspend, flow control, literal
// next), so that every key ends the wait. Everything else stays as found.
[[nodiscard]] termios keyWaitSettings(termios found);

// Whether this process may read and set the terminal on `fd` without being stopped: it is in the
// terminal's foreground group, or the terminal is not its controlling one. Async-signal-safe.
[[nodiscard]] bool inForegroundOf(int fd);

}  // namespace tolbrix::platform
