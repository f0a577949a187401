/*
 * Plays a fixed string back read by read, with optional cuts, a final error and a log entry for
 * each read. The list of past results also counts the reads, which picks the next cut. An opener
 * hands out one such input or reports its error.
 */
#include "testing/fake_input.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tolbrix::testing {

FakeInput& FakeInput::cutInto(std::vector<std::size_t> sizes) {
  cuts_ = std::move(sizes);
  return *this;
}

FakeInput& FakeInput::failAtEnd(int error) {
  error_ = error;
  return *this;
}

FakeInput& FakeInput::mayWaitForMore() {
  mayWait_ = true;
  return *this;
}

FakeInput& FakeInput::readsOwnOutputAs(frame::OwnOutput answer) {
  ownOutput_ = answer;
  return *this;
}

FakeInput& FakeInput::logReadsTo(EventLog& log) {
  log_ = &log;
  return *this;
}

long FakeInput::read(std::span<char> buffer, int& error) {
  if (log_ != nullptr) log_->add("read");
  // Tested before copying, so the error comes only after the last byte; without one, the count
  // below is 0 at the end.
  if (at_ == bytes_.size() && error_ != 0) {
    error = error_;
    reads_.push_back(-1);
    return -1;
  }
  std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
  if (!cuts_.empty()) {
    // Cuts {11, 2} give turns 0, 1, 1 and so on: at most 11 bytes, then 2 each time.
    const std::size_t turn = std::min(reads_.size(), cuts_.size() - 1);
    count = std::min(count, cuts_[turn]);
  }
  std::memcpy(buffer.data(), bytes_.data() + at_, count);
  at_ += count;
  reads_.push_back(static_cast<long>(count));
  return static_cast<long>(count);
}

frame::ByteInput* FakeInputs::open(std::string_view name, int& error) {
  opened_.emplace_back(name);
  if (input_ == nullptr) error = openError_;
  return input_;
}

}  // namespace tolbrix::testing
