#include "platform/terminal_settings_linux.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "testing/posix/pty_session.h"
#include "testing/printable.h"

namespace tolbrix::platform {
namespace {

using namespace std::chrono_literals;
using tolbrix::testing::PseudoTerminal;

// What arrives on `fd` until it has been quiet a while: the terminal hands typed keys on through
// a kernel worker, so nothing arriving at once does not yet mean nothing arrives.
std::string readUntilQuiet(int fd) {
  std::string got;
  pollfd readable{fd, POLLIN, 0};
  while (::poll(&readable, 1, 150) > 0 && (readable.revents & POLLIN) != 0) {
    std::array<char, 256> bytes{};
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    if (n <= 0) break;
    got.append(bytes.data(), static_cast<std::size_t>(n));
  }
  return got;
}

enum class Settings { found, pause, keyWait };

termios made(Settings which, const termios& found) {
  switch (which) {
    case Settings::pause:
      return pauseSettings(found);
    case Settings::keyWait:
      return keyWaitSettings(found);
    case Settings::found:
      break;
  }
  return found;
}

// A pseudo-terminal as a new one is set (line editing, echo, signal keys, flow control), which
// the test types at and reads from.
class TerminalSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::tcgetattr(terminal_.slave(), &found_), 0); }

  // The terminal is given the key-wait settings first, so that the found ones are seen to take
  // back everything they changed.
  void use(Settings which) {
    const termios wait = keyWaitSettings(found_);
    ASSERT_EQ(::tcsetattr(terminal_.slave(), TCSANOW, &wait), 0);
    const termios chosen = made(which, found_);
    ASSERT_EQ(::tcsetattr(terminal_.slave(), TCSANOW, &chosen), 0);
  }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(terminal_.master(), keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  PseudoTerminal terminal_;
  termios found_{};
};

struct TypingCase {
  const char* label;
  Settings settings;
  std::string typed;
  std::string echoed;    // what the user sees
  std::string readable;  // what a read of the terminal gets
  friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.label; }
};

class TypingTest : public TerminalSettingsTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ShowsAndHandsOnTheKeysAsTheSettingsSay) {
  use(GetParam().settings);
  type(GetParam().typed);
  EXPECT_EQ(tolbrix::testing::quoted(readUntilQuiet(terminal_.slave())),
            tolbrix::testing::quoted(GetParam().readable));
  EXPECT_EQ(tolbrix::testing::quoted(readUntilQuiet(terminal_.master())),
            tolbrix::testing::quoted(GetParam().echoed));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypingTest,
    ::testing::Values(
        TypingCase{"FoundEchoesAndHoldsAnUnfinishedLine", Settings::found, "ab", "ab", ""},
        TypingCase{"FoundHandsOnAFinishedLine", Settings::found, "ab\n", "ab\r\n", "ab\n"},
        TypingCase{"PauseEchoesNothing", Settings::pause, "ab\n", "", "ab\n"},
        TypingCase{"PauseStillHoldsAnUnfinishedLine", Settings::pause, "ab", "", ""},
        TypingCase{"KeyWaitHandsOnAKeyUnechoed", Settings::keyWait, "a", "", "a"},
        TypingCase{"KeyWaitEndOfFileIsAKey", Settings::keyWait, "\x04", "", "\x04"},
        TypingCase{"KeyWaitEraseIsAKey", Settings::keyWait, "\x7f", "", "\x7f"},
        TypingCase{"KeyWaitInterruptIsAKey", Settings::keyWait, "\x03", "", "\x03"},
        TypingCase{"KeyWaitSuspendIsAKey", Settings::keyWait, "\x1a", "", "\x1a"},
        TypingCase{"KeyWaitStopOutputIsAKey", Settings::keyWait, "\x13", "", "\x13"},
        TypingCase{"KeyWaitLiteralNextIsAKey", Settings::keyWait, "\x16x", "", "\x16x"}),
    [](const auto& param) { return std::string(param.param.label); });

// The program's own output keeps the terminal's line ends.
TEST_F(TerminalSettingsTest, KeyWaitKeepsTheOutputsLineEnds) {
  use(Settings::keyWait);
  ASSERT_EQ(::write(terminal_.slave(), "x\n", 2), 2);
  EXPECT_EQ(tolbrix::testing::quoted(readUntilQuiet(terminal_.master())),
            tolbrix::testing::quoted("x\r\n"));
}

void interrupted(int /*signal*/) {}

// The wait reads one key as it comes: a read with nothing typed waits (here until a timer
// interrupts it) instead of coming back empty at once.
TEST_F(TerminalSettingsTest, KeyWaitReadWaitsForAKey) {
  use(Settings::keyWait);
  struct sigaction onAlarm {};
  onAlarm.sa_handler = interrupted;  // without SA_RESTART, so that the read ends
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGALRM, &onAlarm, &before), 0);
  const itimerval soon{{0, 0}, {0, 200'000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &soon, nullptr), 0);
  char key = 0;
  const ssize_t got = ::read(terminal_.slave(), &key, 1);
  const int error = errno;
  ::sigaction(SIGALRM, &before, nullptr);
  EXPECT_EQ(got, -1);
  EXPECT_EQ(error, EINTR);
}

}  // namespace
}  // namespace tolbrix::platform
