#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "frame/output.h"

namespace tolbrix::platform {

// A standard stream's text, held in `buffer` until it is full, flushed or closed, and then handed
// to the system. The first failure is kept, and nothing more is written after it. The system's
// side is the derived class's: one per platform.
class BufferedOutput : public frame::Output {
 public:
  explicit BufferedOutput(std::span<char> buffer) : buffer_(buffer) {}
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  void printText(std::string_view text) override;
  void printBlock(std::string_view text) override;
  void flush() override;
  int close() override;
  [[nodiscard]] int failure() const override { return failure_; }

 protected:
  // Hands all of `bytes` to the stream: 0, or the errno of the failure.
  virtual int handOver(std::string_view bytes) = 0;
  // Closes the stream, `wrote` telling whether anything was handed to it: 0 or an errno.
  virtual int closeStream(bool wrote) = 0;

 private:
  std::span<char> buffer_;
  std::size_t held_ = 0;
  int failure_ = 0;
  bool wrote_ = false;
  bool closed_ = false;
};

}  // namespace tolbrix::platform
