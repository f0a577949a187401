#pragma once

#include <signal.h>

#include <cstddef>

namespace tolbrix::platform {

// What the run must put right before a signal ends or stops it, and set again once it has been
// continued. Both run inside a signal handler: async-signal-safe calls only.
struct SignalHooks {
  void (*undo)() = nullptr;
  void (*redo)() = nullptr;
};

// While alive, the one table of caught signals has handlers that run the armed `undo` hooks and
// then let the signal take its course, so that the process ends or stops by that same signal with
// nothing of the run left behind:
//  - every signal whose default action ends the process (the real-time ones included);
//  - SIGTSTP, SIGTTIN and SIGTTOU, which stop it; the handler stays for the next stop;
//  - SIGCONT, which runs the `redo` hooks.
// A signal found ignored stays ignored; a handler found is called after `undo` instead of the
// default action. Up to four guards may nest, on any thread (a fifth aborts the process); the
// dispositions found come back when the last one ends. While a guard asks for it, SIGTTIN and
// SIGTTOU are ignored instead, so that a read or a change of the terminal from the background fails
// rather than stops.
class CaughtSignals {
 public:
  enum class BackgroundAccess { stops, fails };

  explicit CaughtSignals(SignalHooks hooks, BackgroundAccess access = BackgroundAccess::stops);
  ~CaughtSignals();
  CaughtSignals(const CaughtSignals&) = delete;
  CaughtSignals& operator=(const CaughtSignals&) = delete;

  // Holds every caught signal back while it lives: for changing what the hooks read.
  class Blocked {
   public:
    Blocked();
    ~Blocked();
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

   private:
    sigset_t previous_{};
  };

 private:
  std::size_t slot_ = 0;
  BackgroundAccess access_;
};

}  // namespace tolbrix::platform
