#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/input.h"
#include "testing/fakes.h"

namespace tolbrix::testing {

// The line filter's input with bytes the test gives and reads cut as it chooses. A read writes
// only the bytes it returns: what an earlier, longer read left in the buffer stays after them,
// so cuts such as {11, 2} end a read inside the bytes of the one before.
class FakeInput final : public frame::ByteInput {
 public:
  explicit FakeInput(std::string bytes) : bytes_(std::move(bytes)) {}

  // How many bytes each read hands over at most, in turn; the last size goes on for the reads
  // after. No cuts: as much as the buffer takes.
  FakeInput& cutInto(std::vector<std::size_t> sizes);
  // Once every byte is read, each read fails with `error` instead of ending the input.
  FakeInput& failAtEnd(int error);
  FakeInput& mayWaitForMore();
  FakeInput& readsOwnOutputAs(frame::OwnOutput answer);
  // Logs "read" for every read.
  FakeInput& logReadsTo(EventLog& log);

  long read(std::span<char> buffer, int& error) override;
  [[nodiscard]] bool mayWait() const override { return mayWait_; }
  [[nodiscard]] frame::OwnOutput readsOwnOutput() const override { return ownOutput_; }

  // The sizes of the reads so far, the failed ones and the end's included.
  [[nodiscard]] const std::vector<long>& reads() const { return reads_; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  std::vector<std::size_t> cuts_;
  int error_ = 0;
  bool mayWait_ = false;
  frame::OwnOutput ownOutput_ = frame::OwnOutput::no;
  EventLog* log_ = nullptr;
  std::vector<long> reads_;
};

// Opens one FakeInput whatever the name, or fails every open with an errno.
class FakeInputs final : public frame::InputOpener {
 public:
  explicit FakeInputs(FakeInput& input) : input_(&input) {}
  explicit FakeInputs(int openError) : openError_(openError) {}

  frame::ByteInput* open(std::string_view name, int& error) override;

  // The names asked for, in order.
  [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

 private:
  FakeInput* input_ = nullptr;
  int openError_ = 0;
  std::vector<std::string> opened_;
};

}  // namespace tolbrix::testing
