/*
 * Runs the console against real descriptors: pipes show which bytes arrive and when, a full device
 * and a closed descriptor show which errno is kept.
 */
#include "platform/posix_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace tolbrix::platform {
namespace {

// Reads until end of file, which a pipe gives only once its write end is closed; with that still
// open this would block.
std::string readAll(int fd) {
  std::string bytes;
  std::array<char, 256> buffer{};
  for (ssize_t got = 0; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

TEST(PosixConsoleTest, WritesCarriageReturnLineFeedToAPipe) {
  std::array<int, 2> fds{};
  ASSERT_EQ(::pipe(fds.data()), 0);
  {
    // The inner scope destroys the console, and so flushes it, before the write end is closed.
    PosixConsole console(fds[1]);
    console.printLine("");
    console.printText("A cold ");
    console.printLine("Tuesday");
    EXPECT_EQ(console.failure(), 0);
  }
  ::close(fds[1]);
  EXPECT_EQ(readAll(fds[0]), "\r\nA cold Tuesday\r\n");
  ::close(fds[0]);
}

TEST(PosixConsoleTest, HoldsTextWithoutLineEndUntilFlushed) {
  std::array<int, 2> fds{};
  // Non-blocking, so that reading the still empty pipe returns -1 at once instead of hanging the
  // test.
  ASSERT_EQ(::pipe2(fds.data(), O_NONBLOCK), 0);
  PosixConsole console(fds[1]);
  console.printText("Hit any key");
  std::array<char, 16> buffer{};
  EXPECT_EQ(::read(fds[0], buffer.data(), buffer.size()), -1);
  console.flush();
  EXPECT_EQ(::read(fds[0], buffer.data(), buffer.size()), 11);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(PosixConsoleTest, ReportsAFullDevice) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  PosixConsole console(full);
  console.printLine("x");
  EXPECT_EQ(console.failure(), ENOSPC);
  ::close(full);
}

TEST(PosixConsoleTest, ReportsAClosedDescriptor) {
  const int fd = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  ::close(fd);
  PosixConsole console(fd);
  console.printLine("x");
  EXPECT_EQ(console.failure(), EBADF);
}

}  // namespace
}  // namespace tolbrix::platform
