#include "platform/key_wait_linux.h"

#include <unistd.h>

#include <atomic>

#include "platform/terminal_settings_linux.h"

namespace tolbrix::platform {
namespace {

enum class Mode { none, pause, wait };
// Lock-free, and so safe to read in a signal hook.
static_assert(std::atomic<Mode>::is_always_lock_free);

// What the signal hooks need; they may run at any point of the wait.
struct SavedTerminal {
  int fd = -1;
  termios found{};
  termios pause{};
  termios wait{};
  std::atomic<Mode> mode = Mode::none;  // which of this run's settings the terminal was given last
};
SavedTerminal saved;

void remember(const termios& found) {
  saved.found = found;
  saved.pause = pauseSettings(found);
  saved.wait = keyWaitSettings(found);
}

bool holdsOurs(const termios& now) {
  return sameSettings(now, saved.pause) || sameSettings(now, saved.wait);
}

void putBack() {
  termios now{};
  if (saved.mode == Mode::none || ::tcgetattr(saved.fd, &now) != 0 || !holdsOurs(now)) return;
  ::tcsetattr(saved.fd, TCSANOW, &saved.found);
}

// From the background the settings are not ours to change.
void take(Mode mode) {
  if (!inForegroundOf(saved.fd)) return;
  if (::tcsetattr(saved.fd, TCSANOW, mode == Mode::wait ? &saved.wait : &saved.pause) == 0)
    saved.mode = mode;
}

void takeAgain() {
  termios now{};
  if (saved.mode == Mode::none || !inForegroundOf(saved.fd) || ::tcgetattr(saved.fd, &now) != 0)
    return;
  if (!holdsOurs(now)) remember(now);
  take(saved.mode);
}

}  // namespace

KeyWait::KeyWait(int fd, const termios& found)
    : signals_({&putBack, &takeAgain}, CaughtSignals::BackgroundAccess::fails) {
  const CaughtSignals::Blocked blocked;
  saved.fd = fd;
  saved.mode = Mode::none;
  remember(found);
}

KeyWait::~KeyWait() {
  const CaughtSignals::Blocked blocked;
  putBack();
  saved.mode = Mode::none;
  saved.fd = -1;
}

void KeyWait::pause() {
  const CaughtSignals::Blocked blocked;
  take(Mode::pause);
}

bool KeyWait::enter() {
  const CaughtSignals::Blocked blocked;
  if (inForegroundOf(saved.fd)) {
    // Another run that shared the terminal may have put its own settings back meanwhile: those
    // are then the ones to put back at the end.
    termios now{};
    if (saved.mode != Mode::none && ::tcgetattr(saved.fd, &now) == 0 && !holdsOurs(now))
      remember(now);
    ::tcflush(saved.fd, TCIFLUSH);
    take(Mode::wait);
  }
  return saved.mode == Mode::wait;
}

}  // namespace tolbrix::platform
