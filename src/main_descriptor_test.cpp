// The real binary started with standard input, output or error closed, under strace: once it has
// started, nothing that it or its libraries open gets one of those numbers, and no read or write
// there succeeds, so that nothing meant for one stream lands in a file or terminal opened since.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "testing/posix/sound_setup.h"
#include "testing/run_binary.h"

namespace {

namespace fs = std::filesystem;
using tolbrix::testing::binaryUnderTest;
using tolbrix::testing::ProcessResult;
using tolbrix::testing::runBinary;
using tolbrix::testing::RunOptions;
using tolbrix::testing::ScratchFolder;

std::string straceOrSkipReason() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return {};
}

// What one system call in strace's log did: "openat(AT_FDCWD, \"x\", O_RDONLY) = 3".
struct Call {
  std::string name;
  std::string arguments;
  long result = -1;
};

std::vector<Call> callsIn(const fs::path& log) {
  static const std::regex line(R"(^(\w+)\((.*)\)\s+= (-?\d+))");
  std::vector<Call> calls;
  std::ifstream in(log);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_search(text, m, line)) calls.push_back({m[1], m[2], std::stol(m[3])});
  }
  return calls;
}

bool makesDescriptor(const std::string& name) {
  static const std::regex makers(
      "open|openat|openat2|creat|dup|dup2|dup3|socket|accept|accept4|eventfd2?|epoll_create1?|"
      "memfd_create|timerfd_create|signalfd4?|inotify_init1?|pidfd_open");
  return std::regex_match(name, makers);
}

bool movesBytes(const std::string& name) {
  static const std::regex movers(
      "read|write|readv|writev|pread64|pwrite64|sendto|sendmsg|"
      "recvfrom|recvmsg|sendfile|splice|copy_file_range");
  return std::regex_match(name, movers);
}

long firstArgument(const Call& call) {
  return std::atol(call.arguments.c_str());
}

struct Form {
  const char* name;
  std::vector<std::string> arguments;
  friend void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }
};

class ClosedDescriptorTest : public ::testing::TestWithParam<std::tuple<int, Form>> {};

TEST_P(ClosedDescriptorTest, NothingOpenedAfterStartTakesItsNumberOrReachesIt) {
  const std::string strace = straceOrSkipReason();
  if (strace.empty()) {
    if (std::getenv("CI") != nullptr) FAIL() << "strace is not installed";
    GTEST_SKIP() << "strace is not installed (Debian: strace)";
  }
  const auto& [closed, form] = GetParam();
  const ScratchFolder folder;
  const fs::path log = folder.path() / "calls";
  const fs::path dates = folder.path() / "dates";
  std::ofstream(dates) << "12/25/1990\n13/01/1990\n";
  std::vector<std::string> command{"-f",
                                   "-qq",
                                   "-ff",
                                   "-o",
                                   log.string(),
                                   "/bin/sh",
                                   "-c",
                                   "exec " + std::to_string(closed) + R"(>&-; exec "$0" "$@")",
                                   binaryUnderTest()};
  for (const std::string& word : form.arguments)
    command.push_back(word == "DATES" ? dates.string() : word);
  RunOptions options;
  // The sound library runs and opens its configuration and its device: a file.
  options.environment = {
      folder.alsaConfig(tolbrix::testing::captureConfig(folder.path() / "tones.wav"))};
  options.ownSession = true;
  const ProcessResult run = runBinary(strace, command, options);
  ASSERT_EQ(run.signal, 0) << run.err;

  // strace writes one log a process or thread. The binary's own part of its process starts with
  // its first call, the look at whether standard input is open: what the shell and the loader did
  // before is not the program's. Every other thread (the sound thread) is the program's.
  bool programSeen = false;
  for (const auto& file : fs::directory_iterator(folder.path())) {
    if (!file.path().filename().string().starts_with("calls.")) continue;
    const std::vector<Call> calls = callsIn(file.path());
    std::size_t from = 0;
    if (!calls.empty() && calls.front().name == "execve") {
      from = calls.size();
      for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "fcntl" && calls[i].arguments == "0, F_GETFD") {
          from = i;
          programSeen = true;
          break;
        }
      }
    }
    for (std::size_t i = from; i < calls.size(); ++i) {
      const Call& call = calls[i];
      const std::string shown = call.name + "(" + call.arguments +
                                ") = " + std::to_string(call.result) + " in " +
                                file.path().string();
      // Where the program fills the closed number itself.
      const bool filling = i > from && calls[i - 1].name == "fcntl" &&
                           calls[i - 1].arguments == std::to_string(closed) + ", F_GETFD";
      if (makesDescriptor(call.name) && !filling) {
        EXPECT_TRUE(call.result < 0 || call.result > 2) << shown;
      }
      std::smatch pair;
      if (std::regex_search(call.arguments, pair, std::regex(R"(^\[(\d+), (\d+)\])"))) {
        EXPECT_GT(std::stoi(pair[1]), 2) << shown;
        EXPECT_GT(std::stoi(pair[2]), 2) << shown;
      }
      if (movesBytes(call.name) && firstArgument(call) == closed) {
        EXPECT_LT(call.result, 0) << shown;
      }
    }
  }
  EXPECT_TRUE(programSeen) << "strace saw no run of the program";
}

INSTANTIATE_TEST_SUITE_P(
    Closed, ClosedDescriptorTest,
    ::testing::Combine(::testing::Values(0, 1, 2),
                       ::testing::Values(Form{"BadDateWithItsTones", {"13/01/1990"}},
                                         Form{"Filter", {"-f", "DATES"}},
                                         Form{"FilterOnStandardInput", {"-f", "-"}})),
    [](const auto& param) {
      return "Descriptor" + std::to_string(std::get<0>(param.param)) + "_" +
             std::get<1>(param.param).name;
    });

}  // namespace
