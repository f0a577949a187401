#include "frame/run_frame.h"

#include "frame/complaint.h"
#include "frame/fatal_report.h"
#include "frame/plain_form.h"
#include "report/command_tail.h"
#include "report/date_report.h"

namespace tolbrix::frame {

ExitCode RunFrame::startRun(std::span<const char* const> words, report::LeapRule rule) {
  // The text store and the tone queue are fixed in size, so the start has nothing to reserve.
  const report::CommandTail textStore = report::commandTail(words);
  report::ProgramState state;
  state.leapRule = rule;
  const report::DateAnswer answer =
      report::runDateReport(state, textStore.text(), plainForm(), system_.output, system_.speaker);
  if (answer.kind == report::DateAnswer::Kind::runTimeError) {
    return raiseFatalError(answer.error.error, answer.error.site);
  }
  return endRun();
}

ExitCode RunFrame::endRun() {
  errorCode_ = MessageNumber::none;
  return endSequence();
}

ExitCode RunFrame::raiseFatalError(report::RunTimeError error, report::CallSite site) {
  return raiseFatalError(messageOf(error), site);
}

ExitCode RunFrame::raiseFatalError(MessageNumber message, report::CallSite site) {
  errorCode_ = message;
  writeFatalReport(system_.output, errorCode_, site);
  return endSequence();
}

ExitCode RunFrame::endSequence() {
  // What is written shows while the tones sound.
  system_.output.flush();
  system_.tones.finish();
  if (errorCode_ != MessageNumber::none && !isStartUpFailure(errorCode_) && userAtTerminal()) {
    keyPrompt();
  }
  return endAfterWrites(system_.output.close(), system_.errors);
}

// The streams do not change during a run, so they are looked at only when a prompt may follow.
bool RunFrame::userAtTerminal() {
  Terminal& terminal = system_.terminal;
  return terminal.inputIsTerminal() && terminal.outputIsTerminal() && terminal.inForeground();
}

void RunFrame::keyPrompt() {
  Output& output = system_.output;
  output.printLine("");
  output.printText(messageText(MessageNumber::hitAnyKey));
  output.flush();
  system_.terminal.awaitKey();
  output.printLine("");
}

}  // namespace tolbrix::frame
