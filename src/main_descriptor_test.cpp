// The real binary started with standard input, output or error closed, under strace: once it has
// started, nothing that it or its libraries open gets one of those numbers, and no read or write
// there succeeds, so that nothing meant for one stream lands in a file or terminal opened since.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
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

// Each line is "name(arguments) = result ..."; lines of signals and exits are skipped.
std::vector<Call> callsIn(const fs::path& log) {
  std::vector<Call> calls;
  std::ifstream in(log);
  for (std::string text; std::getline(in, text);) {
    // strace pads the call to a column before " = ".
    const std::size_t open = text.find('(');
    const std::size_t equals = text.rfind(" = ");
    const std::size_t close = text.rfind(')', equals);
    if (open == std::string::npos || equals == std::string::npos || close == std::string::npos ||
        close < open) {
      continue;
    }
    const std::string name = text.substr(0, open);
    if (name.empty() ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
      continue;
    }
    calls.push_back(
        {name, text.substr(open + 1, close - open - 1), std::atol(text.c_str() + equals + 3)});
  }
  return calls;
}

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool makesDescriptor(const std::string& name) {
  return isOneOf(
      name,
      {"open",         "openat",        "openat2",      "creat",          "dup",      "dup2",
       "dup3",         "socket",        "accept",       "accept4",        "eventfd",  "eventfd2",
       "epoll_create", "epoll_create1", "memfd_create", "timerfd_create", "signalfd", "signalfd4",
       "inotify_init", "inotify_init1", "pidfd_open"});
}

bool movesBytes(const std::string& name) {
  return isOneOf(name, {"read", "write", "readv", "writev", "pread64", "pwrite64", "sendto",
                        "sendmsg", "recvfrom", "recvmsg", "sendfile", "splice", "copy_file_range"});
}

// The program's look at whether a standard descriptor is open: fstat, as the kernel names it.
bool isLookAt(const Call& call, int fd) {
  return isOneOf(call.name, {"fstat", "newfstatat", "fstatat64", "statx"}) &&
         call.arguments.starts_with(std::to_string(fd) + ", ");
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
    std::size_t until = calls.size();
    if (!calls.empty() && calls.front().name == "execve") {
      from = calls.size();
      for (std::size_t i = 0; i + 1 < calls.size() && !programSeen; ++i) {
        // The program's look at 0, then at 1: the loader may look at 0 alone, when it has opened
        // a library there.
        const bool nextLooksAtOne =
            isLookAt(calls[i + 1], 1) || (i + 2 < calls.size() && isLookAt(calls[i + 2], 1));
        programSeen = isLookAt(calls[i], 0) && nextLooksAtOne;
        if (programSeen) from = i;
      }
      // Once the program has closed a standard stream itself, at its end, its number is free
      // again: the sanitizers' runtime takes it for pipes of its own as the process exits.
      for (std::size_t i = from; i < calls.size(); ++i) {
        const std::string& closing = calls[i].arguments;
        if (calls[i].name == "close" && (closing == "0" || closing == "1" || closing == "2")) {
          until = i;
          break;
        }
      }
    }
    for (std::size_t i = from; i < until; ++i) {
      const Call& call = calls[i];
      const std::string shown = call.name + "(" + call.arguments +
                                ") = " + std::to_string(call.result) + " in " +
                                file.path().string();
      // Where the program fills the closed number itself.
      const bool filling = i > from && isLookAt(calls[i - 1], closed);
      if (makesDescriptor(call.name) && !filling) {
        EXPECT_TRUE(call.result < 0 || call.result > 2) << shown;
      }
      // pipe2([3, 4], O_CLOEXEC): both new descriptors in the first argument.
      if (call.name == "pipe" || call.name == "pipe2") {
        int first = -1;
        int second = -1;
        std::sscanf(call.arguments.c_str(), "[%d, %d]", &first, &second);
        EXPECT_GT(first, 2) << shown;
        EXPECT_GT(second, 2) << shown;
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
