// The real binary with a standard output that cannot be written: a failure, never a silent success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Output { devFull, closed, pipeWithoutReader };

struct Outcome {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;
  std::string err;
  Clock::duration took{};
};

std::string readToEnd(int fd, Clock::time_point deadline) {
  std::string bytes;
  std::array<char, 512> buffer{};
  pollfd ready{fd, POLLIN, 0};
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

// Waits for `pid` until the deadline, then kills it.
int waitOrKill(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(5ms);
  }
  return status;
}

// SIGPIPE starts with its default action whatever the test runner left, as a shell would do.
Outcome run(Output output, const std::string& argument) {
  std::array<int, 2> errors{};
  std::array<int, 2> out{};
  if (::pipe2(errors.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0) return {};
  ::close(out[0]);  // nobody will read what is written to `out`
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output == Output::devFull)
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  if (output == Output::closed) posix_spawn_file_actions_addclose(&actions, 1);
  if (output == Output::pipeWithoutReader) posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::string program = TOLBRIX_BINARY;
  std::string word = argument;
  std::vector<char*> argv{program.data(), word.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(errors[1]);
  ::close(out[1]);
  Outcome outcome;
  if (spawned != 0) return outcome;
  const auto deadline = start + 5s;
  outcome.err = readToEnd(errors[0], deadline);
  ::close(errors[0]);
  const int status = waitOrKill(pid, deadline);
  outcome.took = Clock::now() - start;
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

struct Unwritable {
  const char* name;
  Output output;
  std::string reason;
  friend void PrintTo(const Unwritable& u, std::ostream* out) { *out << u.name; }
};

class WriteErrorTest
    : public ::testing::TestWithParam<std::tuple<Unwritable, std::string /*argument*/>> {};

TEST_P(WriteErrorTest, SaysWhyOnStandardErrorAndExits255WithinASecond) {
  const auto& [unwritable, argument] = GetParam();
  const Outcome outcome = run(unwritable.output, argument);
  EXPECT_EQ(outcome.exitCode, 255) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.err, "tolbrix: write error: " + unwritable.reason + "\n");
  EXPECT_LT(outcome.took, 1s);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, WriteErrorTest,
    ::testing::Combine(
        ::testing::Values(Unwritable{"DevFull", Output::devFull, "No space left on device"},
                          Unwritable{"Closed", Output::closed, "Bad file descriptor"}),
        // A fatal report, a sentence, and a bad date whose tones play before the end.
        ::testing::Values(std::string("1/1/32768"), std::string("12/25/1990"),
                          std::string("13/01/1990"))),
    [](const auto& param) {
      std::string name = std::string(std::get<0>(param.param).name) + "_";
      for (const char c : std::get<1>(param.param)) name += std::isdigit(c) ? c : '_';
      return name;
    });

TEST(BrokenPipeTest, AGoneReaderEndsTheRunBySigpipe) {
  const Outcome outcome = run(Output::pipeWithoutReader, "12/25/1990");
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
