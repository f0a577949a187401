/*
 * Gathers text in the buffer it was given and passes it on through handOver when one more byte
 * would not fit, or on a block, a flush or a close. failure_ and closed_ gate each of these paths.
 */
#include "platform/buffered_output.h"

#include <cstring>

namespace tolbrix::platform {

void BufferedOutput::printText(std::string_view text) {
  while (failure_ == 0 && !text.empty()) {
    if (held_ == buffer_.size()) flush();
    const std::size_t room = buffer_.size() - held_;
    const std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(buffer_.data() + held_, text.data(), taken);
    held_ += taken;
    text.remove_prefix(taken);
  }
}

void BufferedOutput::printBlock(std::string_view text) {
  flush();
  if (failure_ == 0 && !text.empty() && !closed_) {
    failure_ = handOver(text);
    wrote_ = true;
  }
}

void BufferedOutput::flush() {
  if (failure_ == 0 && held_ != 0 && !closed_) {
    failure_ = handOver(std::string_view(buffer_.data(), held_));
    wrote_ = true;
  }
  // Emptied even when nothing went out, so printText finds room and its loop ends after a close.
  held_ = 0;
}

int BufferedOutput::close() {
  flush();
  if (!closed_) {
    closed_ = true;
    const int error = closeStream(wrote_);
    if (failure_ == 0) failure_ = error;
  }
  return failure_;
}

}  // namespace tolbrix::platform
