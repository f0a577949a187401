/*
 * Checks the terminal bell with pipes standing in for the terminal, so the bytes it rings can be
 * read back or its writes refused. One test drives it through a SwitchedOutput on a fake clock,
 * another calls it directly on a full pipe. The last opens the real device from a child process
 * that has left its controlling terminal.
 */
#include "sound/terminal_bell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <string>

#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

// Reads until end of file, which a pipe reports once its write end is closed; with that end still
// open, a blocking read would wait forever.
std::string readAll(int fd) {
  std::string bytes;
  std::array<char, 256> buffer{};
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

TEST(TerminalBellTest, RingsOnceAtTheStartOfEachToneButNotForAPause) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
  {
    // The bell owns this end and closes it when the block ends, which lets readAll finish.
    TerminalBell bell(ends[1]);
    SwitchedOutput output(bell);
    testing::FakeClock clock;
    std::atomic<bool> dropped = false;
    Pacer pacer(clock, dropped);
    const Time now = clock.now();
    const Time tick = std::chrono::milliseconds(55);
    output.play({1000, 1.0F, now, now + tick}, pacer);
    output.play({0, 1.0F, now + tick, now + 2 * tick}, pacer);
    output.play({500, 1.0F, now + 2 * tick, now + 3 * tick}, pacer);
    output.finish(now + std::chrono::seconds(5), pacer);
  }
  // Of three tones the middle one is a 0 Hz pause, so two bells remain; finish adds no byte.
  EXPECT_EQ(readAll(ends[0]), "\a\a");
  ::close(ends[0]);
}

TEST(TerminalBellTest, ATerminalThatTakesNothingDoesNotHoldTheRingBack) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK), 0);
  const std::string full(4096, 'x');
  // Fills the pipe until a write fails, so that a blocking ring would have to wait.
  while (::write(ends[1], full.data(), full.size()) > 0) {
  }
  TerminalBell bell(ends[1]);
  bell.sound(1000);  // returns rather than waits for room
  ::close(ends[0]);
}

TEST(TerminalBellTest, WithoutAControllingTerminalThereIsNoBell) {
  // Leaving the session happens in a child so that the test process keeps its own terminal.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();  // a new session has no controlling terminal
    ::_exit(openTerminalBellDevice() < 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The child exits with 0 when opening the device failed, as expected here.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tolbrix::sound
