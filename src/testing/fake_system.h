/*
 * Wires a run frame to fakes, so that a test can start a run and then inspect what it left behind.
 * The error stream is given no log, so its flushes leave no event.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "frame/run_frame.h"
#include "testing/fakes.h"

namespace tolbrix::testing {

// A whole run in-process: fake output, tones and terminal sharing one event log.
struct FakeSystem {
  FakeSystem(bool inputIsTerminal, bool outputIsTerminal)
      : terminal(&log, inputIsTerminal, outputIsTerminal) {}

  frame::ExitCode run(std::vector<const char*> words,
                      report::LeapRule rule = report::LeapRule::own) {
    return frame.startRun(words, rule);
  }

  [[nodiscard]] bool sawEvent(const std::string& event) const {
    return std::find(log.events.begin(), log.events.end(), event) != log.events.end();
  }

  // Members are built in the order they stand: the log before the fakes that point to it, system
  // and frame after all they are made from.
  EventLog log;
  FakeOutput output{&log};
  FakeOutput errors;
  FakeTones tones{&log};
  FakeTerminal terminal;
  FakeNameCharacters names;
  frame::RunSystem system{output, errors, tones, tones, terminal, names};
  frame::RunFrame frame{system};
};

}  // namespace tolbrix::testing
