/*
 * Logs each hand-over and the close as they come, and answers with errors set beforehand.
 */
#include "testing/logged_stream.h"

#include <utility>

namespace tolbrix::testing {

// The log is held by reference, so it must outlive the stream.
LoggedStream::LoggedStream(std::span<char> buffer, std::deque<int> handOverErrors, int closeError,
                           std::vector<std::string>& log)
    : BufferedOutput(buffer),
      handOverErrors_(std::move(handOverErrors)),
      closeError_(closeError),
      log_(log) {}

int LoggedStream::handOver(std::string_view bytes) {
  // Logged before the error is picked, so a failing hand-over shows its bytes too.
  log_.push_back("hand over " + std::string(bytes));
  if (handOverErrors_.empty()) return 0;
  const int error = handOverErrors_.front();
  handOverErrors_.pop_front();
  return error;
}

int LoggedStream::closeStream(bool wrote) {
  log_.emplace_back(wrote ? "close stream, written to" : "close stream, never written to");
  return closeError_;
}

}  // namespace tolbrix::testing
