#include "frame/run_frame.h"

#include "frame/answer_text.h"
#include "frame/complaint.h"
#include "frame/fatal_report.h"
#include "report/command_tail.h"
#include "report/date_report.h"

namespace tolbrix::frame {

ExitCode RunFrame::startRun(std::span<const char* const> words, report::LeapRule rule) {
  // The command tail and the tone queue are fixed in size, so the start has nothing to reserve.
  const report::CommandTail command = report::commandTail(words);
  Output& output = system_.output;
  output.printLine("");
  const report::DateAnswer answer = report::runDateReport(command.dateArgument(), rule);
  if (answer.kind == report::DateAnswer::Kind::runTimeError) {
    return raiseFatalError(answer.error.error, answer.error.site);
  }
  report::Fault fault;
  for (const report::Tone& tone : answer.tones) {
    system_.speaker.soundTone(tone.frequency, tone.ticks, tone.site, fault);
  }
  if (fault) return raiseFatalError(fault.raised()->error, fault.raised()->site);
  renderAnswer(answer, output);
  output.printLine("");
  if (answer.kind == report::DateAnswer::Kind::badDate) output.printLine("");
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
