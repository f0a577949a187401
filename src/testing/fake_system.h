#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/run_frame.h"
#include "testing/fakes.h"

namespace tolbrix::testing {

// A whole run in-process: fake console, tones and terminal sharing one event log.
struct FakeSystem {
  FakeSystem(bool inputIsTerminal, bool outputIsTerminal)
      : terminal(&log, inputIsTerminal, outputIsTerminal) {}

  frame::ExitCode run(std::vector<const char*> arguments) { return frame.startRun(arguments); }

  [[nodiscard]] bool sawEvent(const std::string& event) const {
    return std::find(log.events.begin(), log.events.end(), event) != log.events.end();
  }
  [[nodiscard]] std::ptrdiff_t positionOf(const std::string& event) const {
    return std::find(log.events.begin(), log.events.end(), event) - log.events.begin();
  }

  EventLog log;
  FakeConsole console{&log};
  FakeConsole errors;
  FakeClock clock;
  platform::TonePlayer tones{clock, [this] { return std::make_unique<FakeToneOutput>(&log); }};
  FakeTerminal terminal;
  frame::RunPlatform platform{console, errors, tones, terminal};
  frame::RunFrame frame{platform};
};

}  // namespace tolbrix::testing
