#include "platform/terminal_wait_mode.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal_settings.h"

namespace tolbrix::platform {
namespace {

// Signals that end the process by default and may be sent from outside during the wait.
constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};
// Ignored for the wait, so that a background read fails with EIO rather than stopping the process.
constexpr std::array kBackgroundSignals{SIGTTIN, SIGTTOU};

static_assert(kEndingSignals.size() + 1 + kBackgroundSignals.size() ==
              TerminalWaitMode::kSignalCount);

// What the handlers need; they may run at any point of the wait.
struct HeldTerminal {
  int fd = -1;
  termios found{};
  termios wait{};
  volatile std::sig_atomic_t inWaitMode = 0;
};
HeldTerminal heldTerminal;

// Handlers do not nest, and the main line blocks these while it changes `heldTerminal`.
sigset_t handledSignals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : kEndingSignals) ::sigaddset(&set, signal);
  ::sigaddset(&set, SIGTSTP);
  return set;
}

void changeMask(int how, int signal) {
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, signal);
  ::sigprocmask(how, &set, nullptr);
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = handledSignals();
  ::sigaction(signal, &action, nullptr);
}

void putBackSettings() {
  if (heldTerminal.inWaitMode == 0) return;
  ::tcsetattr(heldTerminal.fd, TCSANOW, &heldTerminal.found);
  heldTerminal.inWaitMode = 0;
}

void takeSettings(const termios& settings) {
  // From the background the settings are not ours to change.
  if (!inForegroundOf(heldTerminal.fd)) return;
  if (::tcsetattr(heldTerminal.fd, TCSANOW, &settings) == 0) heldTerminal.inWaitMode = 1;
}

void takeWaitSettings() {
  takeSettings(heldTerminal.wait);
}

// Raises `signal` with its default action, as if there had been no handler.
void raiseByDefault(int signal) {
  setHandler(signal, SIG_DFL);
  changeMask(SIG_UNBLOCK, signal);
  ::raise(signal);
}

void endBySignal(int signal) {
  putBackSettings();
  raiseByDefault(signal);
}

void stopBySignal(int signal) {
  const int savedErrno = errno;
  putBackSettings();
  raiseByDefault(signal);  // the process stops here until it is continued
  changeMask(SIG_BLOCK, signal);
  setHandler(signal, &stopBySignal);
  takeWaitSettings();
  errno = savedErrno;
}

bool isIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

TerminalWaitMode::TerminalWaitMode(int fd, const termios& found) {
  const sigset_t handled = handledSignals();
  ::sigprocmask(SIG_BLOCK, &handled, &mask_);
  heldTerminal.fd = fd;
  heldTerminal.found = found;
  heldTerminal.wait = keyWaitSettings(found);
  heldTerminal.inWaitMode = 0;
  for (const int signal : kEndingSignals) takeOver(signal, &endBySignal, true);
  takeOver(SIGTSTP, &stopBySignal, true);
  for (const int signal : kBackgroundSignals) takeOver(signal, SIG_IGN, false);
  ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
}

TerminalWaitMode::~TerminalWaitMode() {
  const sigset_t handled = handledSignals();
  ::sigprocmask(SIG_BLOCK, &handled, nullptr);
  putBackSettings();
  for (std::size_t i = 0; i < keptCount_; ++i) {
    if (kept_.at(i).replaced) ::sigaction(kept_.at(i).signal, &kept_.at(i).action, nullptr);
  }
  heldTerminal.fd = -1;
  // A signal that came during the restore is delivered now, to the previous disposition.
  ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
}

void TerminalWaitMode::silenceEcho() {
  const sigset_t handled = handledSignals();
  ::sigprocmask(SIG_BLOCK, &handled, nullptr);
  termios quiet = heldTerminal.found;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  takeSettings(quiet);
  ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
}

bool TerminalWaitMode::enter() {
  const sigset_t handled = handledSignals();
  ::sigprocmask(SIG_BLOCK, &handled, nullptr);
  if (inForegroundOf(heldTerminal.fd)) {
    ::tcflush(heldTerminal.fd, TCIFLUSH);
    takeWaitSettings();
  }
  const bool entered = heldTerminal.inWaitMode != 0;
  ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
  return entered;
}

void TerminalWaitMode::takeOver(int signal, void (*handler)(int), bool keepIgnored) {
  KeptDisposition& kept = kept_.at(keptCount_++);
  kept.signal = signal;
  ::sigaction(signal, nullptr, &kept.action);
  if (keepIgnored && isIgnored(kept.action)) return;
  setHandler(signal, handler);
  kept.replaced = true;
}

}  // namespace tolbrix::platform
