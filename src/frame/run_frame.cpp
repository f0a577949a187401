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

// Run-time errors 1 to 255 are shown under 0x1000 + n; other numbers are message numbers.
std::uint16_t messageNumberOf(std::uint16_t number) {
  return number < message::kRunTimeErrorBase
             ? static_cast<std::uint16_t>(message::kRunTimeErrorBase + number)
             : number;
}

}  // namespace

ExitCode RunFrame::startRun(std::span<const char* const> arguments) {
  Fault fault;
  reserveRunMemory(fault);
  if (!fault) runReport(arguments, fault);
  if (const auto& error = fault.error()) {
    return raiseFatalError(static_cast<std::uint16_t>(error->number), callSiteOf(error->where));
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

// A long argument or a long number still needs memory of its own while the report runs.
void RunFrame::runReport(std::span<const char* const> arguments, Fault& fault,
                         std::source_location where) {
  try {
    report::runDateReport(state_, platform::commandTail(arguments), platform_.console,
                          platform_.tones, fault);
  } catch (const std::bad_alloc&) {
    fault.raise(RunTimeErrorNumber::outOfMemory, where);
  }
}

ExitCode RunFrame::endRun() {
  errorCode_ = 0;
  return endSequence();
}

ExitCode RunFrame::raiseFatalError(std::uint16_t number, CallSite site) {
  errorCode_ = messageNumberOf(number);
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
  platform::Terminal& terminal = platform_.terminal;
  return terminal.inputIsConsole() && terminal.outputIsConsole() && terminal.inForeground();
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
