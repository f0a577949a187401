#pragma once

#include <chrono>

#include "platform/terminal.h"

namespace tolbrix::platform {

// Standard input and output as terminals (isatty), and the key wait on the input terminal.
class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(int input = 0, int output = 1) : input_(input), output_(output) {}

  [[nodiscard]] bool inputIsConsole() override;
  [[nodiscard]] bool outputIsConsole() override;
  [[nodiscard]] bool inForeground() override;
  // Skipped when the process is not in the terminal's foreground, so that a background run is
  // never stopped. Otherwise: the pause, every key typed so far discarded, then one key read in
  // the wait settings (see TerminalWaitMode). The wait also ends at end of input, at a hang-up,
  // and when a stopped run is continued in the background.
  void awaitKey() override;

  static constexpr std::chrono::milliseconds kPause{50};

 private:
  int input_;
  int output_;
};

}  // namespace tolbrix::platform
