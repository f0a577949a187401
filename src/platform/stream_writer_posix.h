#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/buffered_output.h"

namespace tolbrix::platform {

// The one way bytes reach a descriptor, so that a test can make it fail or fall short.
using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);

// Writes all of `bytes` to `fd`, retrying after EINTR and short writes. Returns 0 or the errno;
// a write that takes nothing is EIO, since trying again could loop for ever.
int writeAll(int fd, std::string_view bytes, WriteCall write);

// A standard stream through write(2), held back in `buffer` as BufferedOutput says.
class StreamWriter final : public BufferedOutput {
 public:
  StreamWriter(int fd, std::span<char> buffer, WriteCall write = nullptr);
  ~StreamWriter() override { flush(); }
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

 private:
  int handOver(std::string_view bytes) override { return writeAll(fd_, bytes, write_); }
  int closeStream(bool wrote) override;

  int fd_;
  WriteCall write_;
};

}  // namespace tolbrix::platform
