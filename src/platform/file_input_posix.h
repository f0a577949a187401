#pragma once

#include <optional>

#include "frame/input.h"

namespace tolbrix::platform {

// A descriptor read with read(2), retrying after EINTR.
class FileInput final : public frame::ByteInput {
 public:
  // `fd` is closed at the end unless it is standard input.
  explicit FileInput(int fd);
  ~FileInput() override;
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;

  long read(std::span<char> buffer, int& error) override;
  [[nodiscard]] bool mayWait() const override { return mayWait_; }
  // The same regular file (device and inode) as standard output, not yet read to its end.
  [[nodiscard]] frame::OwnOutput readsOwnOutput() const override;

 private:
  int fd_;
  bool mayWait_;
};

// Opens a file by its name, or standard input for "-"; holds one input at a time.
class FileInputs final : public frame::InputOpener {
 public:
  frame::ByteInput* open(std::string_view name, int& error) override;

 private:
  std::optional<FileInput> input_;
};

}  // namespace tolbrix::platform
