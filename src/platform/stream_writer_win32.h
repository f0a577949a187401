#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "platform/buffered_output.h"

namespace tolbrix::platform {

// The one way bytes reach a handle, so that a test can make it fail or fall short: WriteFile.
using WriteFileCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// Writes all of `bytes` to `handle`, retrying after short writes. Returns 0 or the errno of the
// failure (a pipe whose reader has gone is EPIPE); a write that takes nothing is EIO.
int writeAll(HANDLE handle, std::string_view bytes, WriteFileCall write);

// A standard stream written with WriteFile, byte for byte: no text mode turns CR LF into
// CR CR LF. Held back in `buffer` as BufferedOutput says.
class StreamWriter final : public BufferedOutput {
 public:
  // `stream` numbers a standard stream as the C library does: 1 for output, 2 for error.
  StreamWriter(int stream, std::span<char> buffer, WriteFileCall write = nullptr);
  ~StreamWriter() override { flush(); }
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

 private:
  int handOver(std::string_view bytes) override { return writeAll(handle_, bytes, write_); }
  int closeStream(bool wrote) override;

  HANDLE handle_;
  WriteFileCall write_;
};

}  // namespace tolbrix::platform
