#include "platform/key_wait.h"

#include <unistd.h>

#include "platform/terminal_settings.h"

namespace tolbrix::platform {
namespace {

enum Mode : int { kNone, kPause, kWait };

// What the signal hooks need; they may run at any point of the wait.
struct HeldTerminal {
  int fd = -1;
  termios found{};
  termios pause{};
  termios wait{};
  volatile sig_atomic_t mode = kNone;  // which of this run's settings the terminal was given last
};
HeldTerminal held;

void remember(const termios& found) {
  held.found = found;
  held.pause = pauseSettings(found);
  held.wait = keyWaitSettings(found);
}

bool holdsOurs(const termios& now) {
  return sameSettings(now, held.pause) || sameSettings(now, held.wait);
}

void putBack() {
  termios now{};
  if (held.mode == kNone || ::tcgetattr(held.fd, &now) != 0 || !holdsOurs(now)) return;
  ::tcsetattr(held.fd, TCSANOW, &held.found);
}

// From the background the settings are not ours to change.
void take(Mode mode) {
  if (!inForegroundOf(held.fd)) return;
  if (::tcsetattr(held.fd, TCSANOW, mode == kWait ? &held.wait : &held.pause) == 0)
    held.mode = mode;
}

void takeAgain() {
  termios now{};
  if (held.mode == kNone || !inForegroundOf(held.fd) || ::tcgetattr(held.fd, &now) != 0) return;
  if (!holdsOurs(now)) remember(now);
  take(static_cast<Mode>(held.mode));
}

}  // namespace

KeyWait::KeyWait(int fd, const termios& found)
    : signals_({&putBack, &takeAgain}, CaughtSignals::BackgroundAccess::fails) {
  const CaughtSignals::Hold hold;
  held.fd = fd;
  held.mode = kNone;
  remember(found);
}

KeyWait::~KeyWait() {
  const CaughtSignals::Hold hold;
  putBack();
  held.mode = kNone;
  held.fd = -1;
}

void KeyWait::pause() {
  const CaughtSignals::Hold hold;
  take(kPause);
}

bool KeyWait::enter() {
  const CaughtSignals::Hold hold;
  if (inForegroundOf(held.fd)) {
    // Another run that shared the terminal may have put its own settings back meanwhile: those
    // are then the ones to put back at the end.
    termios now{};
    if (held.mode != kNone && ::tcgetattr(held.fd, &now) == 0 && !holdsOurs(now)) remember(now);
    ::tcflush(held.fd, TCIFLUSH);
    take(kWait);
  }
  return held.mode == kWait;
}

}  // namespace tolbrix::platform
