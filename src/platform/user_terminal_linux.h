#pragma once

#include <chrono>

#include "frame/terminal.h"
#include "platform/clock.h"

namespace tolbrix::platform {

// Standard input and output as terminals (isatty), and the key wait on the input terminal.
class UserTerminal final : public frame::Terminal {
 public:
  UserTerminal(int input, int output, Clock& clock)
      : input_(input), output_(output), clock_(clock) {}

  [[nodiscard]] bool inputIsTerminal() override;
  [[nodiscard]] bool outputIsTerminal() override;
  [[nodiscard]] bool inForeground() override;
  // Skipped when the process is not in the terminal's foreground, so that a background run is
  // never stopped. Otherwise: the pause with echo off, every key typed so far discarded, then one
  // key read in the wait settings (see KeyWait). The wait also ends at end of input, at a
  // hang-up, and when a stopped run is continued in the background.
  void awaitKey() override;

  // A sleep rather than a busy countdown: the same pause on every machine, and no CPU burnt.
  static constexpr std::chrono::milliseconds kPause{50};

 private:
  int input_;
  int output_;
  Clock& clock_;
};

}  // namespace tolbrix::platform
