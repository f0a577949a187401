#pragma once

#include <cstdint>
#include <optional>

namespace tolbrix::report {

// The run-time errors the fatal report knows; the value is the error's number. Out of memory
// has its number and text, though with all storage fixed in size no step raises it.
enum class RunTimeError : std::uint16_t {
  illegalFunctionCall = 5,
  overflow = 6,
  outOfMemory = 7,
  typeMismatch = 13,
};

// The address the fatal report shows as "SSSS:OOOO". Every call that can fail has one of its own,
// named in call_sites.h, so that the bytes of a report never move with the source.
struct CallSite {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend constexpr bool operator==(CallSite, CallSite) = default;
};

struct RaisedError {
  RunTimeError error;
  CallSite site;
};

// The first run-time error of a run. A failing step records it here and returns a neutral value;
// its caller stops at its next check. Errors are not thrown: unwinding would cost more than a
// whole run, and the program links no exception runtime.
class Fault {
 public:
  void raise(RunTimeError error, CallSite site) {
    if (!raised_) raised_ = RaisedError{error, site};
  }
  [[nodiscard]] explicit operator bool() const { return raised_.has_value(); }
  [[nodiscard]] const std::optional<RaisedError>& raised() const { return raised_; }

 private:
  std::optional<RaisedError> raised_;
};

}  // namespace tolbrix::report
