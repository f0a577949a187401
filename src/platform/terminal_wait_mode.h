#pragma once

#include <signal.h>
#include <termios.h>

#include <array>

namespace tolbrix::platform {

// Holds the terminal on `fd` for the key wait; one at a time. While it lives, every way out puts
// the settings found back: an ending signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1,
// SIGUSR2) restores them and then ends the process by that same signal; SIGTSTP restores them
// before the process stops and takes the wait settings again once it is continued in the
// foreground; the destructor restores them. Background reads fail instead of stopping the process.
// A signal found ignored stays ignored. The destructor puts the previous dispositions back.
class TerminalWaitMode {
 public:
  TerminalWaitMode(int fd, const termios& found);
  ~TerminalWaitMode();
  TerminalWaitMode(const TerminalWaitMode&) = delete;
  TerminalWaitMode& operator=(const TerminalWaitMode&) = delete;

  // Echo off, nothing else changed yet: for the pause before the wait.
  void silenceEcho();
  // Discards every key typed so far and takes the wait settings; false when the process is not in
  // the terminal's foreground or the terminal refuses them.
  bool enter();

  static constexpr std::size_t kSignalCount = 10;

 private:
  struct KeptDisposition {
    int signal = 0;
    bool replaced = false;
    struct sigaction action {};
  };

  void takeOver(int signal, void (*handler)(int), bool keepIgnored);

  std::array<KeptDisposition, kSignalCount> kept_{};
  std::size_t keptCount_ = 0;
  sigset_t mask_{};
};

}  // namespace tolbrix::platform
