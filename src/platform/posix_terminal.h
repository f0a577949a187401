#pragma once

#include "platform/terminal.h"

namespace tolbrix::platform {

// Standard input and output as terminals (isatty), and the key wait on standard input.
class PosixTerminal final : public Terminal {
 public:
  [[nodiscard]] bool inputIsConsole() override;
  [[nodiscard]] bool outputIsConsole() override;
  void awaitKey() override;
};

}  // namespace tolbrix::platform
