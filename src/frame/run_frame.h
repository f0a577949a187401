#pragma once

#include <cstdint>
#include <source_location>
#include <span>

#include "frame/call_site.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/tone_player.h"
#include "report/program_state.h"
#include "report/run_time_error.h"

namespace tolbrix::frame {

// Exit codes: 0 after every report, 255 only when the frame's own lower layer fails.
enum class ExitCode : int { success = 0, lowerLayerFailure = 255 };

// What the frame needs of the system; main wires the real ones, tests fakes.
struct RunPlatform {
  platform::Console& console;  // standard output: everything the program writes
  platform::Console& errors;   // standard error: only the frame's own write-error notice
  platform::TonePlayer& tones;
  platform::Terminal& terminal;
};

// The run-time frame: start, the date report, and one of its two ends.
class RunFrame {
 public:
  explicit RunFrame(RunPlatform& platform) : platform_(platform) {}

  // The start sequence, then the date report on `arguments` (the words after the program name).
  ExitCode startRun(std::span<const char* const> arguments);
  // The normal end: lets the tones finish; writes nothing.
  ExitCode endRun();
  // The fatal end: the report, then the key prompt when a user sits at the terminal. `number` is
  // a run-time error's own number (6 for "Overflow") or the message number of a fatal condition
  // or a start-up failure (0x9000 and up).
  ExitCode raiseFatalError(std::uint16_t number, CallSite site);

  [[nodiscard]] std::uint16_t errorCode() const { return errorCode_; }
  [[nodiscard]] const report::ProgramState& state() const { return state_; }

 private:
  ExitCode endSequence();
  // The text store and the note buffer; "Out of memory" when they cannot be had.
  void reserveRunMemory(Fault& fault, std::source_location where = std::source_location::current());
  void runReport(std::span<const char* const> arguments, Fault& fault,
                 std::source_location where = std::source_location::current());
  bool userAtTerminal();
  void keyPrompt();

  RunPlatform& platform_;
  report::ProgramState state_;
  std::uint16_t errorCode_ = 0;
  CallSite callSite_;
};

}  // namespace tolbrix::frame
