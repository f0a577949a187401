#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/buffered_output.h"

namespace tolbrix::testing {

// A BufferedOutput whose stream logs what reaches it into `log`, its hand-overs failing with the
// given errnos in turn (0 for one that succeeds; every one after them succeeds), its close with
// `closeError`. Built without RTTI in a file of its own, as BufferedOutput is: a class derived
// from it in a test's file would need the type information that the program never has.
class LoggedStream final : public platform::BufferedOutput {
 public:
  LoggedStream(std::span<char> buffer, std::deque<int> handOverErrors, int closeError,
               std::vector<std::string>& log);

 private:
  int handOver(std::string_view bytes) override;
  int closeStream(bool wrote) override;

  std::deque<int> handOverErrors_;
  int closeError_;
  std::vector<std::string>& log_;
};

}  // namespace tolbrix::testing
