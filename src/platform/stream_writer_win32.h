#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/buffered_output.h"

namespace tolbrix::platform {

// The one way bytes reach a handle, so that a test can make it fail or fall short: WriteFile.
using WriteFileCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// What a standard stream calls, so that a test can stand in for a console.
struct StreamCalls {
  WriteFileCall writeFile;
  BOOL(WINAPI* getConsoleMode)(HANDLE, LPDWORD);
  BOOL(WINAPI* writeConsole)(HANDLE, const VOID*, DWORD, LPDWORD, LPVOID);
};

// The calls of the real system.
StreamCalls systemStreamCalls();

// Writes all of `bytes` to `handle`, retrying after short writes. Returns 0 or the errno of the
// failure (a pipe whose reader has gone is EPIPE); a write that takes nothing is EIO.
int writeAll(HANDLE handle, std::string_view bytes, WriteFileCall write);

// A standard stream written with WriteFile, byte for byte: no text mode turns CR LF into
// CR CR LF. Held back in `buffer` as BufferedOutput says. On standard error, the one stream that
// can carry the user's names, text beyond ASCII is UTF-8 (WTF-8): a console is given its
// characters through WriteConsoleW, which shows them whatever the console's code page; a file or
// a pipe gets the bytes.
class StreamWriter final : public BufferedOutput {
 public:
  // `stream` numbers a standard stream as the C library does: 1 for output, 2 for error.
  StreamWriter(int stream, std::span<char> buffer, StreamCalls calls = systemStreamCalls());
  ~StreamWriter() override { flush(); }
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

 private:
  // Whether the characters go to a console; asked of the handle only when there are some.
  enum class Device { unknown, console, bytes };

  int handOver(std::string_view bytes) override;
  int closeStream(bool wrote) override;
  int writeToConsole(std::string_view bytes);
  int writeCharacters(std::string_view& bytes);

  HANDLE handle_;
  StreamCalls calls_;
  Device device_;
  // The start of a character that the end of the last hand-over cut short.
  std::array<char, 4> pending_{};
  std::size_t pendingLength_ = 0;
};

}  // namespace tolbrix::platform
