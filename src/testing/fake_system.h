#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "frame/run_frame.h"
#include "testing/fakes.h"

namespace tolbrix::testing {

// A whole run in-process: fake console, tones and terminal sharing one event log.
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
  // Where the first event starting with `prefix` stands; the log's size when there is none.
  [[nodiscard]] std::ptrdiff_t positionOf(const std::string& prefix) const {
    return std::find_if(log.events.begin(), log.events.end(),
                        [&](const std::string& e) { return e.starts_with(prefix); }) -
           log.events.begin();
  }

  EventLog log;
  FakeOutput console{&log};
  FakeOutput errors;
  FakeTones tones{&log};
  FakeTerminal terminal;
  frame::RunSystem system{console, errors, tones, tones, terminal};
  frame::RunFrame frame{system};
};

}  // namespace tolbrix::testing
