#include "frame/run_frame.h"

#include <cfenv>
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
  return static_cast<std::uint16_t>(message::kRunTimeErrorBase + static_cast<std::uint16_t>(number));
}

}  // namespace

bool setUpArithmetic() { return std::fesetround(FE_TONEAREST) == 0; }

ExitCode RunFrame::startRun(std::span<const char* const> arguments) {
  if (!platform_.arithmetic()) {
    return lowerLayerFailure("R6002", "- floating point not loaded");
  }
  outputIsConsole_ = platform_.terminal.outputIsConsole();
  inputIsConsole_ = platform_.terminal.inputIsConsole();
  try {
    reserveRunMemory();
    report::runDateReport(state_, platform::commandTail(arguments), platform_.console,
                          platform_.tones);
  } catch (const RunTimeError& error) {
    return raiseFatalError(messageOf(error.number), callSiteOf(error.where));
  }
  return endRun();
}

void RunFrame::reserveRunMemory(std::source_location where) {
  try {
    state_.dateArgument.reserve(kTextStore);
    platform_.tones.reset();
  } catch (const std::bad_alloc&) {
    raise(RunTimeErrorNumber::outOfMemory, where);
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
  const bool userAtTerminal = inputIsConsole_ && outputIsConsole_;
  if (errorCode_ != 0 && errorCode_ < message::kFirstStartUpFailure && userAtTerminal) {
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

void RunFrame::keyPrompt() {
  platform::Console& console = platform_.console;
  console.printLine("");
  console.printText(messageText(message::kHitAnyKey).value_or(""));
  console.flush();
  platform_.terminal.awaitKey();
  console.printLine("");
  console.flush();
}

ExitCode RunFrame::lowerLayerFailure(std::string_view code, std::string_view explanation) {
  platform::Console& console = platform_.console;
  console.printLine("");
  console.printText("run-time error ");
  console.printLine(code);
  console.printLine(explanation);
  console.flush();
  return ExitCode::lowerLayerFailure;
}

}  // namespace tolbrix::frame
