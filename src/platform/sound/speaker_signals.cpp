#include "platform/sound/speaker_signals.h"

#include <linux/input.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace tolbrix::platform::sound {
namespace {

// The signals whose default action ends the process and that a program may be sent.
constexpr std::array kEndingSignals{SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                    SIGALRM, SIGUSR1, SIGUSR2, SIGABRT};

std::atomic<int> armedFd{-1};
// Set while a tone is being written, so that a handler silencing the speaker writes after it.
std::atomic<bool> toneBeingWritten{false};
std::array<struct sigaction, kEndingSignals.size()> previous{};
std::array<bool, kEndingSignals.size()> installed{};

std::size_t slotOf(int signal) {
  std::size_t slot = 0;
  while (slot + 1 < kEndingSignals.size() && kEndingSignals.at(slot) != signal) ++slot;
  return slot;
}

void passOn(int signal, siginfo_t* info, void* context) {
  const struct sigaction& before = previous.at(slotOf(signal));
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler == SIG_DFL) {
    // Still blocked while this handler runs, so the default action comes as it returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  }
}

void onEndingSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const int fd = armedFd.exchange(-1);
  if (fd >= 0) {
    while (toneBeingWritten.load()) {
    }
    writeSpeakerTone(fd, 0);
  }
  passOn(signal, info, context);
  errno = savedErrno;
}

bool isOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == onEndingSignal;
}

}  // namespace

bool writeSpeakerTone(int fd, int frequency) {
  input_event event{};
  event.type = EV_SND;
  event.code = SND_TONE;
  event.value = frequency;
  return ::write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

bool writeArmedSpeakerTone(int frequency) {
  // No ending signal may interrupt this thread here: its handler would wait for itself.
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  toneBeingWritten.store(true);
  const int fd = armedFd.load();
  const bool written = fd >= 0 && writeSpeakerTone(fd, frequency);
  toneBeingWritten.store(false);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}

void armSpeakerSignals(int fd) {
  armedFd = fd;
  for (std::size_t slot = 0; slot < kEndingSignals.size(); ++slot) {
    if (installed.at(slot)) continue;
    struct sigaction before {};
    ::sigaction(kEndingSignals.at(slot), nullptr, &before);
    // An ignored signal ends nothing, so the speaker may go on sounding.
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) continue;
    previous.at(slot) = before;
    struct sigaction ours {};
    ours.sa_sigaction = onEndingSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    installed.at(slot) = ::sigaction(kEndingSignals.at(slot), &ours, nullptr) == 0;
  }
}

void disarmSpeakerSignals() {
  armedFd = -1;
  for (std::size_t slot = 0; slot < kEndingSignals.size(); ++slot) {
    if (!installed.at(slot)) continue;
    struct sigaction current {};
    ::sigaction(kEndingSignals.at(slot), nullptr, &current);
    if (!isOurs(current)) continue;  // a later handler may still call ours; it then finds no fd
    ::sigaction(kEndingSignals.at(slot), &previous.at(slot), nullptr);
    installed.at(slot) = false;
  }
}

}  // namespace tolbrix::platform::sound
