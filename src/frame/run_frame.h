#pragma once

#include <span>

#include "frame/exit_code.h"
#include "frame/message_catalogue.h"
#include "frame/name_characters.h"
#include "frame/output.h"
#include "frame/speaker.h"
#include "frame/terminal.h"
#include "frame/tone_session.h"
#include "report/calendar.h"
#include "report/fault.h"

namespace tolbrix::frame {

// What a run needs of the system; main wires the real ones, tests fakes.
struct RunSystem {
  Output& output;  // standard output: everything the program writes
  Output& errors;  // standard error: the notices about the run itself (write, usage, file)
  Speaker& speaker;
  ToneSession& tones;
  Terminal& terminal;
  NameCharacters& names;  // asked only by a message that names a file
};

// The run-time frame: start, the date report, and one of its two ends.
class RunFrame {
 public:
  explicit RunFrame(RunSystem& system) : system_(system) {}

  // The start sequence, then the date report on `words` (the words after the program name).
  ExitCode startRun(std::span<const char* const> words, report::LeapRule rule = {});
  // The normal end: lets the tones finish; writes nothing.
  ExitCode endRun();
  // The fatal end: the report, then the key prompt when a user sits at the terminal.
  ExitCode raiseFatalError(report::RunTimeError error, report::CallSite site);
  // The same for a fatal condition or a start-up failure, which name no call.
  ExitCode raiseFatalError(MessageNumber message, report::CallSite site = {});

  [[nodiscard]] MessageNumber errorCode() const { return errorCode_; }

 private:
  ExitCode endSequence();
  bool userAtTerminal();
  void keyPrompt();

  RunSystem& system_;
  MessageNumber errorCode_ = MessageNumber::none;
};

}  // namespace tolbrix::frame
