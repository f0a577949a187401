#include "platform/user_terminal_linux.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/caught_signals_linux.h"
#include "testing/fakes.h"
#include "testing/posix/pty_session.h"

namespace tolbrix::platform {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

// --- Which streams are terminals ---

struct Stream {
  const char* name;
  std::function<int()> open;  // returns an fd the test closes
  bool isTerminal;
  friend void PrintTo(const Stream& s, std::ostream* out) { *out << s.name; }
};

int openPipe() {
  std::array<int, 2> ends{};
  if (::pipe(ends.data()) != 0) return -1;
  ::close(ends[0]);
  return ends[1];
}

class TerminalDetectionTest : public ::testing::TestWithParam<Stream> {};

TEST_P(TerminalDetectionTest, OnlyATerminalIsATerminal) {
  const int fd = GetParam().open();
  ASSERT_GE(fd, 0);
  SteadyClock clock;
  UserTerminal asInput(fd, -1, clock);
  UserTerminal asOutput(-1, fd, clock);
  EXPECT_EQ(asInput.inputIsTerminal(), GetParam().isTerminal);
  EXPECT_EQ(asOutput.outputIsTerminal(), GetParam().isTerminal);
  EXPECT_FALSE(asInput.outputIsTerminal());
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TerminalDetectionTest,
    ::testing::Values(Stream{"PseudoTerminal",
                             [] {
                               static PseudoTerminal terminal;
                               return ::dup(terminal.slave());
                             },
                             true},
                      Stream{"Pipe", openPipe, false},
                      Stream{"DevNull", [] { return ::open("/dev/null", O_RDWR); }, false},
                      Stream{"File", [] { return ::open("/proc/self/exe", O_RDONLY); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The key wait on a pseudo-terminal that is not the controlling one ---

bool readsKeyByKey(int fd) {
  termios now{};
  return ::tcgetattr(fd, &now) == 0 && (now.c_lflag & ICANON) == 0;
}

// Whether `terminal` comes to read key by key within the tests' patience.
bool awaitKeyByKey(int terminal) {
  const auto deadline = std::chrono::steady_clock::now() + testing::kPatience;
  while (!readsKeyByKey(terminal)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Plays the user: once the wait has begun, does `act`; gives up the whole test binary if the wait
// does not end soon after, so that a broken wait fails instead of hanging.
class User {
 public:
  User(int slave, std::function<void()> act)
      : thread_([this, slave, act = std::move(act)] { play(slave, act); }) {}
  ~User() {
    done_ = true;
    thread_.join();
  }
  [[nodiscard]] bool acted() const { return acted_; }

 private:
  void play(int slave, const std::function<void()>& act) {
    if (!awaitKeyByKey(slave)) return;  // the wait never began; the test sees acted() false
    acted_ = true;
    act();
    const auto patience = std::chrono::steady_clock::now() + testing::kPatience;
    while (!done_) {
      if (std::chrono::steady_clock::now() > patience) {
        std::fputs("the key wait did not end\n", stderr);
        std::_Exit(1);
      }
      std::this_thread::sleep_for(2ms);
    }
  }

  std::atomic<bool> done_ = false;
  std::atomic<bool> acted_ = false;
  std::thread thread_;
};

class AwaitKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::tcgetattr(pty_.slave(), &before_), 0);
    ASSERT_FALSE(readsKeyByKey(pty_.slave()));
  }

  void type(std::string_view keys) const {
    ASSERT_EQ(::write(pty_.master(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  void expectSettingsPutBack() const {
    termios after{};
    ASSERT_EQ(::tcgetattr(pty_.slave(), &after), 0);
    EXPECT_EQ(testing::settingsDifference(before_, after), "");
  }

  PseudoTerminal pty_;
  SteadyClock clock_;
  UserTerminal terminal_{pty_.slave(), pty_.slave(), clock_};
  termios before_{};
};

TEST_F(AwaitKeyTest, EndsAtAKeyAndPutsEverySettingBack) {
  {
    User user(pty_.slave(), [this] { type("\x1b[B"); });
    terminal_.awaitKey();
    EXPECT_TRUE(user.acted());
  }
  expectSettingsPutBack();
  int unread = -1;
  ASSERT_EQ(::ioctl(pty_.slave(), TIOCINQ, &unread), 0);
  EXPECT_EQ(unread, 0) << "the key was not consumed whole";
}

// Types into the terminal once the run starts sleeping through the pause before the wait.
class TypingClock final : public Clock {
 public:
  TypingClock(int master, std::string keys) : master_(master), keys_(std::move(keys)) {}
  Time now() override { return steady_.now(); }
  void sleepUntil(Time when) override {
    if (!typed_) {
      typed_ = true;
      EXPECT_EQ(::write(master_, keys_.data(), keys_.size()), static_cast<ssize_t>(keys_.size()));
    }
    steady_.sleepUntil(when);
  }

 private:
  SteadyClock steady_;
  int master_;
  std::string keys_;
  bool typed_ = false;
};

std::string pendingOutput(int master) {
  std::string bytes;
  pollfd ready{master, POLLIN, 0};
  std::array<char, 256> buffer{};
  while (::poll(&ready, 1, 50) > 0) {
    const ssize_t got = ::read(master, buffer.data(), buffer.size());
    if (got <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

TEST_F(AwaitKeyTest, AKeyTypedDuringThePauseIsNeitherShownNorTaken) {
  TypingClock clock(pty_.master(), "x");
  UserTerminal terminal(pty_.slave(), pty_.slave(), clock);
  std::atomic<int> queuedWhenWaiting = -1;
  {
    User user(pty_.slave(), [&] {
      int queued = -1;
      ::ioctl(pty_.slave(), TIOCINQ, &queued);
      queuedWhenWaiting = queued;
      type("k");
    });
    terminal.awaitKey();
    EXPECT_TRUE(user.acted()) << "the key typed during the pause ended the wait";
  }
  EXPECT_EQ(queuedWhenWaiting, 0) << "the key typed during the pause was not discarded";
  EXPECT_EQ(pendingOutput(pty_.master()).find('x'), std::string::npos) << "it was echoed";
  expectSettingsPutBack();
}

TEST_F(AwaitKeyTest, EndsWhenTheTerminalIsHungUp) {
  User user(pty_.slave(), [this] { pty_.closeMaster(); });
  terminal_.awaitKey();
  EXPECT_TRUE(user.acted());
}

TEST(AwaitKeyOnAPipeTest, ReadsNothingFromAStreamThatIsNoTerminal) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe(ends.data()), 0);
  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  SteadyClock clock;
  UserTerminal(ends[0], ends[1], clock).awaitKey();
  char left = 0;
  EXPECT_EQ(::read(ends[0], &left, 1), 1);
  EXPECT_EQ(left, 'x');
  ::close(ends[0]);
  ::close(ends[1]);
}

// --- The signal dispositions and the mask around the wait ---

void markerHandler(int /*signal*/) {}

struct sigaction dispositionOf(int signal) {
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  return action;
}

constexpr std::array kWaitSignals{SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGTSTP, SIGTTIN, SIGTTOU};

class DispositionTest : public AwaitKeyTest {
 protected:
  void SetUp() override {
    AwaitKeyTest::SetUp();
    for (const int signal : kWaitSignals) {
      saved_.at(index(signal)) = dispositionOf(signal);
      struct sigaction marker {};
      marker.sa_handler = &markerHandler;
      marker.sa_flags = SA_RESTART;
      ::sigaction(signal, &marker, nullptr);
    }
    ::signal(SIGHUP, SIG_IGN);
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    ::sigprocmask(SIG_BLOCK, &usr2, &savedMask_);
  }
  void TearDown() override {
    for (const int signal : kWaitSignals) ::sigaction(signal, &saved_.at(index(signal)), nullptr);
    ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  static std::size_t index(int signal) {
    for (std::size_t i = 0; i < kWaitSignals.size(); ++i) {
      if (kWaitSignals.at(i) == signal) return i;
    }
    return 0;
  }

  std::array<struct sigaction, kWaitSignals.size()> saved_{};
  sigset_t savedMask_{};
};

TEST_F(DispositionTest, AnIgnoredHangUpStaysIgnoredAndEverythingComesBackAfterTheWait) {
  std::atomic<bool> hangUpIgnored = false;
  {
    User user(pty_.slave(), [&] {
      hangUpIgnored = dispositionOf(SIGHUP).sa_handler == SIG_IGN;
      type("k");
    });
    terminal_.awaitKey();
    ASSERT_TRUE(user.acted());
  }
  EXPECT_TRUE(hangUpIgnored);
  EXPECT_EQ(dispositionOf(SIGHUP).sa_handler, SIG_IGN);
  for (const int signal : kWaitSignals) {
    if (signal == SIGHUP) continue;
    const struct sigaction now = dispositionOf(signal);
    EXPECT_EQ(now.sa_handler, &markerHandler) << sigabbrev_np(signal);
    EXPECT_EQ(now.sa_flags & SA_RESTART, SA_RESTART) << sigabbrev_np(signal);
  }
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGUSR2), 1);
  EXPECT_EQ(sigismember(&mask, SIGTERM), 0);
  expectSettingsPutBack();
}

// --- The table of caught signals ---

void makeGuards(int count) {
  std::vector<std::unique_ptr<CaughtSignals>> guards;
  for (int i = 0; i < count; ++i) guards.push_back(std::make_unique<CaughtSignals>(SignalHooks{}));
}

// Four guards at once, more than the program ever makes; a fifth would get no hooks, which
// would leave a terminal or a speaker behind on a signal unseen, so it is loud instead.
TEST(CaughtSignalsDeathTest, AFifthGuardAtOnceAbortsRatherThanGoWithoutHooks) {
  makeGuards(4);
  EXPECT_EXIT(makeGuards(5), ::testing::KilledBySignal(SIGABRT), "");
}

// --- Two runs waiting on one terminal ---

// Tells the test that the pause has begun, then holds it until the test lets it go on.
class GateClock final : public Clock {
 public:
  GateClock(int told, int letGo) : told_(told), letGo_(letGo) {}
  Time now() override { return steady_.now(); }
  void sleepUntil(Time /*when*/) override {
    char byte = 'p';
    if (::write(told_, &byte, 1) != 1 || ::read(letGo_, &byte, 1) != 1) ::_exit(3);
  }

 private:
  SteadyClock steady_;
  int told_;
  int letGo_;
};

// A child process waiting for a key on `terminal`; a signal ends it.
pid_t waitInChild(int terminal, Clock& clock) {
  const pid_t child = ::fork();
  if (child == 0) {
    UserTerminal(terminal, terminal, clock).awaitKey();
    ::_exit(0);
  }
  return child;
}

void expectEndedBySigterm(pid_t child) {
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// The second run finds the first one's wait settings; the first ends and puts the terminal back
// while the second pauses; then the second waits and ends. Neither may leave the first one's
// wait settings behind as the terminal's own.
TEST_F(AwaitKeyTest, TwoRunsSharingTheTerminalLeaveItAsItWas) {
  SteadyClock steady;
  const pid_t first = waitInChild(pty_.slave(), steady);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(awaitKeyByKey(pty_.slave()));

  std::array<int, 2> told{};
  std::array<int, 2> letGo{};
  ASSERT_EQ(::pipe(told.data()), 0);
  ASSERT_EQ(::pipe(letGo.data()), 0);
  GateClock gate(told[1], letGo[0]);
  const pid_t second = waitInChild(pty_.slave(), gate);
  ASSERT_GT(second, 0);
  char byte = 0;
  ASSERT_EQ(::read(told[0], &byte, 1), 1) << "the second run did not reach its pause";

  ASSERT_NO_FATAL_FAILURE(expectEndedBySigterm(first));
  ASSERT_EQ(::write(letGo[1], "g", 1), 1);
  ASSERT_TRUE(awaitKeyByKey(pty_.slave())) << "the second run did not wait";
  ASSERT_NO_FATAL_FAILURE(expectEndedBySigterm(second));
  for (const int fd : {told[0], told[1], letGo[0], letGo[1]}) ::close(fd);
  expectSettingsPutBack();
}

// Whether `pid` sleeps in a read: /proc shows the number of the call it waits in, or "running".
bool waitsInRead(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  call >> number;
  return number == std::to_string(SYS_read);
}

bool awaitReading(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + testing::kPatience;
  while (!waitsInRead(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class TwoWaitingRunsTest : public AwaitKeyTest, public ::testing::WithParamInterface<bool> {};

// Both runs wait at once, the second having found the first one's settings; whichever ends
// first, the terminal is left as it was before either.
TEST_P(TwoWaitingRunsTest, LeaveTheTerminalAsItWasWhicheverEndsFirst) {
  SteadyClock steady;
  const pid_t first = waitInChild(pty_.slave(), steady);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(awaitReading(first));
  const pid_t second = waitInChild(pty_.slave(), steady);
  ASSERT_GT(second, 0);
  ASSERT_TRUE(awaitReading(second)) << "the second run did not wait";
  const bool firstEndsFirst = GetParam();
  ASSERT_NO_FATAL_FAILURE(expectEndedBySigterm(firstEndsFirst ? first : second));
  ASSERT_NO_FATAL_FAILURE(expectEndedBySigterm(firstEndsFirst ? second : first));
  expectSettingsPutBack();
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoWaitingRunsTest, ::testing::Bool(), [](const auto& param) {
  return param.param ? "FirstEndsFirst" : "SecondEndsFirst";
});

}  // namespace
}  // namespace tolbrix::platform
