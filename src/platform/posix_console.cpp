/*
 * Collects text until a line end or a flush, then writes it to the descriptor in a loop until all
 * is taken.
 */
#include "platform/posix_console.h"

#include <unistd.h>

#include <cerrno>

namespace tolbrix::platform {

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;  // no progress would loop for ever
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

PosixConsole::~PosixConsole() {
  flush();
}

void PosixConsole::printText(std::string_view text) {
  if (failure_ != 0) return;
  pending_.append(text);
  if (text.ends_with('\n')) flush();
}

void PosixConsole::flush() {
  if (failure_ == 0 && !pending_.empty()) failure_ = writeAll(fd_, pending_);
  // Cleared after a failure too: the held text is dropped, not tried again, and printText then
  // takes no more.
  pending_.clear();
}

}  // namespace tolbrix::platform
