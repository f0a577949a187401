#pragma once

#include "sound/switched_output.h"

namespace tolbrix::sound {

// The terminal's bell, rung once as each tone begins; a pause rings nothing.
class TerminalBell final : public ToneSwitch {
 public:
  // Takes `fd`, a terminal opened for writing without blocking.
  explicit TerminalBell(int fd) : fd_(fd) {}
  ~TerminalBell() override;
  TerminalBell(const TerminalBell&) = delete;
  TerminalBell& operator=(const TerminalBell&) = delete;

  void sound(std::int16_t frequency) override;
  void quiet() override {}

 private:
  int fd_;
};

// The controlling terminal opened for the bell, never standard output; -1 without one.
int openTerminalBellDevice();

}  // namespace tolbrix::sound
