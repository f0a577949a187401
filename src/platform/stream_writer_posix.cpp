#include "platform/stream_writer_posix.h"

#include <unistd.h>

#include <cerrno>

namespace tolbrix::platform {

int writeAll(int fd, std::string_view bytes, WriteCall write) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

StreamWriter::StreamWriter(int fd, std::span<char> buffer, WriteCall write)
    : BufferedOutput(buffer), fd_(fd), write_(write != nullptr ? write : &::write) {}

int StreamWriter::closeStream(bool wrote) {
  // As gnulib's close_stdout: a file system may report a failed write only here, and a stream
  // that was never open is no failure when nothing was written to it.
  if (::close(fd_) == 0 || errno == EINTR || (errno == EBADF && !wrote)) return 0;
  return errno;
}

}  // namespace tolbrix::platform
