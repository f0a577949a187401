#pragma once

#include <span>
#include <string_view>

namespace tolbrix::frame {

// Whether an input is the very file standard output writes to, with bytes still to read; or that
// the system cannot tell.
enum class OwnOutput { no, yes, cannotTell };

// The line filter's input: a file or standard input, read in blocks.
class ByteInput {
 public:
  ByteInput() = default;
  ByteInput(const ByteInput&) = delete;
  ByteInput& operator=(const ByteInput&) = delete;
  virtual ~ByteInput() = default;

  // Reads at most `buffer.size()` bytes: how many were read, 0 at the end, or -1 with the errno
  // in `error`.
  virtual long read(std::span<char> buffer, int& error) = 0;
  // Whether a read may wait for more to arrive (a pipe, a terminal, a socket): what has been
  // answered so far is then handed over first.
  [[nodiscard]] virtual bool mayWait() const = 0;
  // Whether this is the very file standard output writes to, with bytes still to read: reading
  // it would read the answers written to it; `cannotTell` when the system's answers show neither.
  [[nodiscard]] virtual OwnOutput readsOwnOutput() const = 0;
};

// Opens the file the command line names; "-" is standard input.
class InputOpener {
 public:
  InputOpener() = default;
  InputOpener(const InputOpener&) = delete;
  InputOpener& operator=(const InputOpener&) = delete;
  virtual ~InputOpener() = default;

  // The input, which stays the opener's; null with the errno in `error`.
  virtual ByteInput* open(std::string_view name, int& error) = 0;
};

}  // namespace tolbrix::frame
