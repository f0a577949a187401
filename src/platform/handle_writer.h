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
int writeAllTo(HANDLE handle, std::string_view bytes, WriteFileCall write);

// A standard stream written with WriteFile, byte for byte: no text mode turns CR LF into
// CR CR LF. Held back in `buffer` as BufferedOutput says.
class HandleWriter final : public BufferedOutput {
 public:
  // `stream` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
  HandleWriter(DWORD stream, std::span<char> buffer, WriteFileCall write = nullptr);
  ~HandleWriter() override { flush(); }
  HandleWriter(const HandleWriter&) = delete;
  HandleWriter& operator=(const HandleWriter&) = delete;

 private:
  int handOver(std::string_view bytes) override { return writeAllTo(handle_, bytes, write_); }
  // The standard handles are the process's: nothing to close, and nothing reported only then.
  int closeStream(bool /*wrote*/) override { return 0; }

  HANDLE handle_;
  WriteFileCall write_;
};

}  // namespace tolbrix::platform
