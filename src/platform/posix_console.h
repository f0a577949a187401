#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace tolbrix::platform {

// Standard output through write(2). Text is held until a line end, then written whole, retrying
// after EINTR and short writes. The first failure is kept, and nothing more is written after it.
class PosixConsole final : public Console {
 public:
  explicit PosixConsole(int fd = 1) : fd_(fd) {}
  ~PosixConsole() override;

  void printText(std::string_view text) override;
  void flush() override;
  [[nodiscard]] int failure() const override { return failure_; }

 private:
  int fd_;
  int failure_ = 0;
  std::string pending_;
};

// Writes all of `bytes` to `fd`, retrying after EINTR and short writes. Returns 0 or the errno.
int writeAll(int fd, std::string_view bytes);

}  // namespace tolbrix::platform
