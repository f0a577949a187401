#pragma once

#include <signal.h>
#include <termios.h>

#include "platform/caught_signals_linux.h"

namespace tolbrix::platform {

// Holds the terminal on `fd` for the key wait; one at a time. While it lives, every way out puts
// the settings found back: the destructor, and any signal that ends or stops the process (see
// CaughtSignals). After a stop, the pause or wait settings are taken again once the run is
// continued in the foreground, made from whatever the terminal then holds if its owner (a shell)
// changed it meanwhile. Only settings this run gave are ever replaced: if another run or a shell
// has changed them since, they are left alone. Reading from the background fails instead of
// stopping the process.
class KeyWait {
 public:
  KeyWait(int fd, const termios& found);
  ~KeyWait();
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;

  // Echo off, nothing else changed yet: for the pause before the wait.
  void pause();
  // Discards every key typed so far and takes the wait settings; false when the process is not in
  // the terminal's foreground or the terminal refuses them.
  bool enter();

 private:
  CaughtSignals signals_;
};

}  // namespace tolbrix::platform
