#pragma once

#include "frame/terminal.h"

namespace tolbrix::platform {

// The page as the run's terminal. A page run (`atPage`) is a user at a terminal, so the fatal
// report ends with the key prompt; the key itself is waited for by the page, after the run, since
// a page cannot block. A run for a script is no terminal: the bytes of a console run on pipes.
class UserTerminal final : public frame::Terminal {
 public:
  explicit UserTerminal(bool atPage) : atPage_(atPage) {}

  [[nodiscard]] bool inputIsTerminal() override { return atPage_; }
  [[nodiscard]] bool outputIsTerminal() override { return atPage_; }
  [[nodiscard]] bool inForeground() override { return true; }
  void awaitKey() override;

 private:
  bool atPage_;
};

}  // namespace tolbrix::platform
