#pragma once

#include <memory>

#include "platform/sound/timed_tone_output.h"

namespace tolbrix::platform::sound {

// The terminal's bell, rung once as each tone begins; a pause rings nothing.
class TerminalBell final : public ToneSwitch {
 public:
  // Takes `fd`, a terminal opened for writing without blocking.
  explicit TerminalBell(int fd) : fd_(fd) {}
  ~TerminalBell() override;

  void sound(std::int16_t frequency) override;
  void quiet() override {}

 private:
  int fd_;
};

// The bell of the controlling terminal, never standard output; null without a controlling
// terminal.
std::unique_ptr<TerminalBell> openTerminalBell();

}  // namespace tolbrix::platform::sound
