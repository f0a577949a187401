#pragma once

#include <cstdint>
#include <source_location>

namespace tolbrix {

// The run-time errors a step can raise; the value is the error's number.
enum class RunTimeErrorNumber : std::uint16_t {
  illegalFunctionCall = 5,
  overflow = 6,
  outOfMemory = 7,
  typeMismatch = 13,
};

// Thrown by a failing step. `where` is the place the step was called from, so that the fatal
// report can name the call rather than the inside of the step.
struct RunTimeError {
  RunTimeErrorNumber number;
  std::source_location where;
};

[[noreturn]] inline void raise(RunTimeErrorNumber number, const std::source_location& where) {
  throw RunTimeError{number, where};
}

}  // namespace tolbrix
