#pragma once

#include <cstdint>
#include <optional>
#include <source_location>

namespace tolbrix {

// The run-time errors a step can raise; the value is the error's number.
enum class RunTimeErrorNumber : std::uint16_t {
  illegalFunctionCall = 5,
  overflow = 6,
  outOfMemory = 7,
  typeMismatch = 13,
};

// `where` is the place the failing step was called from, so that the fatal report can name the
// call rather than the inside of the step.
struct RunTimeError {
  RunTimeErrorNumber number;
  std::source_location where;
};

// The first run-time error of a run. A failing step records it here and returns a neutral value;
// its caller stops at its next check. Errors are not thrown: unwinding would cost more than the
// whole run.
class Fault {
 public:
  void raise(RunTimeErrorNumber number, const std::source_location& where) {
    if (!error_) error_ = RunTimeError{number, where};
  }
  [[nodiscard]] explicit operator bool() const { return error_.has_value(); }
  [[nodiscard]] const std::optional<RunTimeError>& error() const { return error_; }

 private:
  std::optional<RunTimeError> error_;
};

}  // namespace tolbrix
