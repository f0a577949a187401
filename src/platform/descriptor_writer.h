#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string_view>

#include "frame/output.h"

namespace tolbrix::platform {

// The one way bytes reach a descriptor, so that a test can make it fail or fall short.
using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);

// Writes all of `bytes` to `fd`, retrying after EINTR and short writes. Returns 0 or the errno;
// a write that takes nothing is EIO, since trying again could loop for ever.
int writeAll(int fd, std::string_view bytes, WriteCall write);

// A standard stream through write(2): text is held in `buffer` until it is full, flushed or
// closed. The first failure is kept, and nothing more is written after it.
class DescriptorWriter final : public frame::Output {
 public:
  DescriptorWriter(int fd, std::span<char> buffer, WriteCall write = nullptr);
  ~DescriptorWriter() override;
  DescriptorWriter(const DescriptorWriter&) = delete;
  DescriptorWriter& operator=(const DescriptorWriter&) = delete;

  void printText(std::string_view text) override;
  void flush() override;
  int close() override;
  [[nodiscard]] int failure() const override { return failure_; }

 private:
  int fd_;
  std::span<char> buffer_;
  WriteCall write_;
  std::size_t held_ = 0;
  int failure_ = 0;
  bool wrote_ = false;
  bool closed_ = false;
};

}  // namespace tolbrix::platform
