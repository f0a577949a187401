#pragma once

#include <span>
#include <string_view>

#include "platform/buffered_output.h"

namespace tolbrix::platform {

// A standard stream handed to the page, held back in `buffer` as BufferedOutput says. Handing
// over cannot fail: the page keeps what it is given.
class StreamWriter final : public BufferedOutput {
 public:
  StreamWriter(int stream, std::span<char> buffer) : BufferedOutput(buffer), stream_(stream) {}
  ~StreamWriter() override { flush(); }
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

 private:
  int handOver(std::string_view bytes) override;
  int closeStream(bool /*wrote*/) override { return 0; }

  int stream_;
};

}  // namespace tolbrix::platform
