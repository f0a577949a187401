#include "platform/descriptor_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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

DescriptorWriter::DescriptorWriter(int fd, std::span<char> buffer, WriteCall write)
    : fd_(fd), buffer_(buffer), write_(write != nullptr ? write : &::write) {}

DescriptorWriter::~DescriptorWriter() {
  flush();
}

void DescriptorWriter::printText(std::string_view text) {
  while (failure_ == 0 && !text.empty()) {
    if (held_ == buffer_.size()) flush();
    const std::size_t room = buffer_.size() - held_;
    const std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(buffer_.data() + held_, text.data(), taken);
    held_ += taken;
    text.remove_prefix(taken);
  }
}

void DescriptorWriter::flush() {
  if (failure_ == 0 && held_ != 0 && !closed_) {
    failure_ = writeAll(fd_, std::string_view(buffer_.data(), held_), write_);
    wrote_ = true;
  }
  held_ = 0;
}

int DescriptorWriter::close() {
  flush();
  if (!closed_) {
    closed_ = true;
    // As gnulib's close_stdout: a file system may report a failed write only here, and a stream
    // that was never open is no failure when nothing was written to it.
    if (::close(fd_) != 0 && failure_ == 0 && errno != EINTR && (errno != EBADF || wrote_)) {
      failure_ = errno;
    }
  }
  return failure_;
}

}  // namespace tolbrix::platform
