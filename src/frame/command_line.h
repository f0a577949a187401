#pragma once

#include <span>
#include <string_view>

#include "frame/conventions.h"
#include "frame/input.h"
#include "frame/run_frame.h"
#include "report/calendar.h"

namespace tolbrix::frame {

// What the command line asks for. Only a first word that is exactly one of the option forms (or
// the platform's help word) is an option; every other command line is the date argument, read as
// ever (so -1/1/1990 and -x are bad dates).
struct Invocation {
  enum class Action { report, filter, help, version, usageError };

  Action action = Action::report;
  report::LeapRule rule = report::LeapRule::own;  // --gregorian
  std::span<const char* const> dateWords;         // report
  std::string_view file;                          // filter: -f FILE, --file FILE, --file=FILE
  std::string_view problem;                       // usageError
};

Invocation readCommandLine(std::span<const char* const> words, const Conventions& conventions);

// Runs what `words` (the words after the program's name) ask for: the single date through the
// run-time frame, the line filter over FILE, the help or the version.
ExitCode runCommandLine(std::span<const char* const> words, RunSystem& system, InputOpener& inputs,
                        const Conventions& conventions);

}  // namespace tolbrix::frame
