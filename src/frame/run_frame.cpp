#include "frame/run_frame.h"

#include <cstring>

#include "frame/fatal_report.h"
#include "report/command_tail.h"
#include "report/date_report.h"

namespace tolbrix::frame {

ExitCode endAfterWrites(int error, Output& errors) {
  if (error == 0) return ExitCode::success;
  errors.printText("tolbrix: write error: ");
  errors.printText(std::strerror(error));
  errors.printText("\n");
  errors.close();
  return ExitCode::lowerLayerFailure;
}

ExitCode RunFrame::startRun(std::span<const char* const> words, report::LeapRule rule) {
  // The text store and the tone queue are fixed in size, so the start has nothing to reserve.
  const report::CommandTail textStore = report::commandTail(words);
  report::ProgramState state;
  state.leapRule = rule;
  report::Fault fault;
  report::runDateReport(state, textStore.text(), system_.output, system_.speaker, fault);
  if (const auto& raised = fault.raised()) return raiseFatalError(raised->error, raised->site);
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
