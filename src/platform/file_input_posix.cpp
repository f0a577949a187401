#include "platform/file_input_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tolbrix::platform {
namespace {

// Reading a regular file or a block device never waits for a writer.
bool mayWaitOn(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return true;
  return !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode);
}

}  // namespace

FileInput::FileInput(int fd) : fd_(fd), mayWait_(mayWaitOn(fd)) {}

FileInput::~FileInput() {
  if (fd_ != 0) ::close(fd_);
}

// fstat answers for every open descriptor, and standard output is always one (see process.h).
frame::OwnOutput FileInput::readsOwnOutput() const {
  struct stat input {};
  struct stat output {};
  if (::fstat(fd_, &input) != 0 || !S_ISREG(input.st_mode)) return frame::OwnOutput::no;
  if (::fstat(STDOUT_FILENO, &output) != 0 || input.st_dev != output.st_dev ||
      input.st_ino != output.st_ino) {
    return frame::OwnOutput::no;
  }
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  return at >= 0 && at < input.st_size ? frame::OwnOutput::yes : frame::OwnOutput::no;
}

long FileInput::read(std::span<char> buffer, int& error) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return got;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

frame::ByteInput* FileInputs::open(std::string_view name, int& error) {
  input_.reset();
  if (name == "-") return &input_.emplace(0);
  // Static, not on the stack, which may be small.
  static std::array<char, PATH_MAX> path;
  if (name.size() >= path.size()) {
    error = ENAMETOOLONG;
    return nullptr;
  }
  std::memcpy(path.data(), name.data(), name.size());
  path[name.size()] = '\0';
  const int fd = ::open(path.data(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  return &input_.emplace(fd);
}

}  // namespace tolbrix::platform
