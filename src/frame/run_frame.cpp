#include "frame/run_frame.h"

#include <cstring>
#include <new>

#include "frame/fatal_report.h"
#include "frame/message_catalogue.h"
#include "platform/command_line.h"
#include "report/date_report.h"
#include "report/run_time_error.h"

namespace tolbrix::frame {
namespace {

// Room for the longest command tail a command line can hand over.
constexpr std::size_t kTextStore = 126;

std::uint16_t messageOf(RunTimeErrorNumber number) {
  return static_cast<std::uint16_t>(message::kRunTimeErrorBase +
                                    static_cast<std::uint16_t>(number));
}

}  // namespace

ExitCode RunFrame::startRun(std::span<const char* const> arguments) {
  Fault fault;
  reserveRunMemory(fault);
  if (!fault) {
    report::runDateReport(state_, platform::commandTail(arguments), platform_.console,
                          platform_.tones, fault);
  }
  if (const auto& error = fault.error()) {
    return raiseFatalError(messageOf(error->number), callSiteOf(error->where));
  }
  return endRun();
}

void RunFrame::reserveRunMemory(Fault& fault, std::source_location where) {
  try {
    state_.dateArgument.reserve(kTextStore);
    platform_.tones.reset();
  } catch (const std::bad_alloc&) {
    fault.raise(RunTimeErrorNumber::outOfMemory, where);
  }
}

ExitCode RunFrame::endRun() {
  errorCode_ = 0;
  return endSequence();
}

ExitCode RunFrame::raiseFatalError(std::uint16_t number, CallSite site) {
  errorCode_ = number;
  callSite_ = site;
  writeFatalReport(platform_.console, errorCode_, callSite_);
  return endSequence();
}

ExitCode RunFrame::endSequence() {
  platform_.tones.finish();
  platform_.console.flush();
  if (errorCode_ != 0 && errorCode_ < message::kFirstStartUpFailure && userAtTerminal()) {
    keyPrompt();
  }
  if (const int failure = platform_.console.failure(); failure != 0) {
    platform_.errors.printText("tolbrix: write error: ");
    platform_.errors.printText(std::strerror(failure));
    platform_.errors.printText("\n");
    platform_.errors.flush();
    return ExitCode::lowerLayerFailure;
  }
  return ExitCode::success;
}

// The streams do not change during a run, so they are looked at only when a prompt may follow.
bool RunFrame::userAtTerminal() {
  return platform_.terminal.inputIsConsole() && platform_.terminal.outputIsConsole();
}

void RunFrame::keyPrompt() {
  platform::Console& console = platform_.console;
  console.printLine("");
  console.printText(messageText(message::kHitAnyKey).value_or(""));
  console.flush();
  platform_.terminal.awaitKey();
  console.printLine("");
  console.flush();
}

}  // namespace tolbrix::frame
