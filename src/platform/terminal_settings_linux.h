#pragma once

#include <termios.h>

namespace tolbrix::platform {

// The settings for the pause before the key wait: the ones found with echo off, so that a key
// typed during the pause is not shown before it is discarded.
[[nodiscard]] termios pauseSettings(termios found);

// The settings for the key wait, made from the ones found: one byte at a time as it is typed, no
// echo, and no key with a meaning of its own (interrupt, quit, suspend, flow control, literal
// next), so that every key ends the wait. Everything else stays as found.
[[nodiscard]] termios keyWaitSettings(termios found);

// Whether two settings agree in every field a terminal reports. Async-signal-safe.
[[nodiscard]] bool sameSettings(const termios& a, const termios& b);

// Whether this process may read and set the terminal on `fd` without being stopped: it is in the
// terminal's foreground group, or the terminal is not its controlling one. Async-signal-safe.
[[nodiscard]] bool inForegroundOf(int fd);

}  // namespace tolbrix::platform
