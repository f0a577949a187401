// The real binary under tight limits. Address space stepped across the point where the loader
// starts to work: every run either fails to load, or writes exactly its bytes; nothing allocates
// on the way to the report, so no limit can make a run abort or print half of it. The stack
// stepped up from 16 KiB, where /bin/true and cat work: every form of run works there with an empty
// environment, from 20 KiB with one of an ordinary size wherever the stack starts, and needs no
// more than the dynamic loader does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/posix/sound_setup.h"
#include "testing/run_binary.h"

namespace {

using tolbrix::testing::binaryUnderTest;

using tolbrix::testing::ProcessResult;
using tolbrix::testing::runBinary;

struct MemoryCase {
  const char* name;
  const char* argument;
  std::string out;
  friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
};

class AddressSpaceLimitTest : public ::testing::TestWithParam<MemoryCase> {};

ProcessResult runLimitedTo(int kilobytes, const char* argument) {
  return runBinary("/bin/sh", {"-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$@\"",
                               "sh", binaryUnderTest(), argument});
}

TEST_P(AddressSpaceLimitTest, EitherTheLoaderFailsOrTheRunWritesExactlyItsBytes) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
  int loaded = 0;
  int refused = 0;
  for (int kilobytes = 1000; kilobytes <= 16000; kilobytes += 100) {
    const ProcessResult run = runLimitedTo(kilobytes, GetParam().argument);
    // The loader's refusals take many words ("error while loading shared libraries", "cannot
    // allocate TLS data structures for initial thread"), but always this status; the program
    // itself never exits with it.
    if (run.exitCode == 127 && run.out.empty()) {
      ++refused;
      continue;
    }
    ++loaded;
    ASSERT_EQ(run.signal, 0) << kilobytes << " KiB: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << kilobytes << " KiB: " << run.err;
    ASSERT_EQ(run.out, GetParam().out) << kilobytes << " KiB";
    ASSERT_EQ(run.err, "") << kilobytes << " KiB";
  }
  EXPECT_GT(refused, 0) << "no limit was tight enough for the loader: start lower";
  EXPECT_GT(loaded, 0) << "no limit let the program load: end higher";
}

INSTANTIATE_TEST_SUITE_P(
    Dates, AddressSpaceLimitTest,
    ::testing::Values(MemoryCase{"GoodDate", "12/25/1990", "\r\nA cold Tuesday\r\n"},
                      MemoryCase{"BadDate", "13/01/1990",
                                 "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"},
                      MemoryCase{"FatalReport", "1/1/32768",
                                 "\r\n\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

struct StackCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<std::string> out;  // nothing: any output, as long as the run ends well
  std::string err = {};
  int exitCode = 0;
  std::string locale = {};  // LC_ALL, when the case sets one
  friend void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }
};

class StackLimitTest : public ::testing::TestWithParam<StackCase> {};

// Under `kilobytes` of stack, with nothing in the environment (which lives on the stack) but
// `environment` and the case's locale, so that the limit that works does not depend on the
// machine's.
ProcessResult runWithStack(int kilobytes, const StackCase& form,
                           const std::vector<std::string>& environment) {
  std::vector<std::string> command{"-i"};
  command.insert(command.end(), environment.begin(), environment.end());
  if (!form.locale.empty()) command.push_back("LC_ALL=" + form.locale);
  for (const std::string& word : {std::string("/bin/sh"), std::string("-c"),
                                  "ulimit -s " + std::to_string(kilobytes) + " && exec \"$@\"",
                                  std::string("sh"), binaryUnderTest()}) {
    command.push_back(word);
  }
  command.insert(command.end(), form.arguments.begin(), form.arguments.end());
  tolbrix::testing::RunOptions options;
  options.ownSession = true;
  options.inputFile = TOLBRIX_README;  // what -f - reads
  return runBinary("/usr/bin/env", command, options);
}

void expectWorks(const ProcessResult& run, const StackCase& form, const std::string& where) {
  ASSERT_EQ(run.signal, 0) << where << ": " << strsignal(run.signal);
  ASSERT_EQ(run.exitCode, form.exitCode) << where << ": " << run.err;
  if (form.out) {
    ASSERT_EQ(run.out, *form.out) << where;
  } else {
    ASSERT_FALSE(run.out.empty()) << where;
  }
  ASSERT_EQ(run.err, form.err) << where;
}

// An environment of an ordinary size, 2 KB in 26 variables as an interactive shell's: it lives on
// the stack too, each variable with its pointer. Its home holds no sound setup.
std::vector<std::string> ordinaryEnvironment(const std::filesystem::path& home) {
  constexpr std::size_t kBytes = 2048;
  std::vector<std::string> entries{
      "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
      "HOME=" + home.string(),
      "LANG=en_US.UTF-8",
      "TERM=xterm-256color",
      "SHELL=/bin/bash",
      "USER=someone",
      "LOGNAME=someone",
      "PWD=/home/someone/src",
      "OLDPWD=/home/someone",
      "XDG_RUNTIME_DIR=/run/user/1000",
      "XDG_SESSION_ID=3",
      "XDG_SESSION_TYPE=tty",
      "XDG_SESSION_CLASS=user",
      "XDG_DATA_DIRS=/usr/local/share:/usr/share",
      "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
      "MAIL=/var/mail/someone",
      "SSH_CONNECTION=192.168.1.20 51234 192.168.1.10 22",
      "SSH_CLIENT=192.168.1.20 51234 22",
      "SSH_TTY=/dev/pts/0",
      "EDITOR=vim",
      "PAGER=less",
      "LESSOPEN=| /usr/bin/lesspipe %s",
      "LESSCLOSE=/usr/bin/lesspipe %s %s",
      "HISTCONTROL=ignoreboth",
      "SHLVL=1"};
  std::size_t size = 0;
  for (const std::string& entry : entries) size += entry.size() + 1;
  const std::string colours = "rs=0:di=01;34:ln=01;36:pi=40;33:so=01;35:bd=40;33;01:ex=01;32:";
  std::string lsColors = "LS_COLORS=";
  while (lsColors.size() < kBytes - size - 1) lsColors += colours;
  lsColors.resize(kBytes - size - 1);
  entries.push_back(lsColors);
  return entries;
}

TEST_P(StackLimitTest, EveryFormWorksFromSixteenKilobytesOfStackUp) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers' own frames need far more stack than any limit here";
#endif
  const tolbrix::testing::ScratchFolder folder;
  // The tones are played into a file, so that the sound thread and the sound library run.
  const std::string soundSetup =
      folder.alsaConfig(tolbrix::testing::captureConfig(folder.path() / "tones.wav"));
  for (const int kilobytes : {16, 20, 24, 32, 48, 64, 96, 128, 256}) {
    const ProcessResult run = runWithStack(kilobytes, GetParam(), {soundSetup});
    ASSERT_NO_FATAL_FAILURE(expectWorks(run, GetParam(), std::to_string(kilobytes) + " KiB"));
  }
}

// The stack's start moves by up to 8 KiB from run to run, so the tightest limit is tried often.
TEST_P(StackLimitTest, EveryFormWorksFromTwentyKilobytesUpInAnOrdinaryEnvironment) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers' own frames need far more stack than any limit here";
#endif
  const tolbrix::testing::ScratchFolder folder;
  std::vector<std::string> environment = ordinaryEnvironment(folder.path());
  environment.push_back(
      folder.alsaConfig(tolbrix::testing::captureConfig(folder.path() / "tones.wav")));
  for (const int kilobytes : {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 24, 32, 64, 256}) {
    const ProcessResult run = runWithStack(kilobytes, GetParam(), environment);
    ASSERT_NO_FATAL_FAILURE(expectWorks(run, GetParam(), std::to_string(kilobytes) + " KiB"));
  }
}

const StackCase kGoodDate{"GoodDate", {"12/25/1990"}, "\r\nA cold Tuesday\r\n"};
const StackCase kBadDate{
    "BadDateWithItsTones", {"13/01/1990"}, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"};
const StackCase kFatalReport{
    "FatalReport", {"1/1/32768"}, "\r\n\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n"};
// Answers for every line of the README: only that it runs to the end counts here.
const StackCase kFilter{"Filter", {"-f", "-"}, std::nullopt};
const StackCase kHelp{"Help", {"--help"}, std::nullopt};
const StackCase kVersion{"Version", {"--version"}, "tolbrix " TOLBRIX_VERSION "\n"};

INSTANTIATE_TEST_SUITE_P(
    Forms, StackLimitTest,
    ::testing::Values(kGoodDate, kBadDate, kFatalReport, kFilter, kHelp, kVersion,
                      // The locale is read for the message.
                      StackCase{
                          "MissingFileInAUtf8Locale",
                          {"-f", "/nonexistent/\xc3\xa9t\xc3\xa9"},
                          "",
                          "tolbrix: /nonexistent/\xc3\xa9t\xc3\xa9: No such file or directory\n",
                          2,
                          "C.UTF-8"}),
    [](const auto& param) { return std::string(param.param.name); });

// The kernel starts the stack a random 0 to 8 KiB below the environment, and the dynamic loader,
// mapping the C library, goes deeper than the program ever does once it runs; at 16 KiB with an
// environment of 2 KB that leaves too little for the loader about one run in two hundred, for
// /bin/true as for this program. What the program owns is that it never needs more than the
// loader: with the start fixed (no randomisation) and the environment grown until /bin/true just
// loads, every form still works. A frame or buffer of the program's too large for that fails here,
// and so does a symbol bound on its first call rather than at load: its binding runs on whatever
// stack is left then.
std::string pathOfLength(const std::filesystem::path& folder, std::size_t length, char name) {
  std::string path = (folder / std::string(1, name)).string();
  if (path.size() < length) path.insert(path.size() - 1, length - path.size(), name);
  return path;
}

// Under `kilobytes` of stack from a start that does not move, with `environment` and `padding`
// more bytes of it.
ProcessResult runFromFixedStart(int kilobytes, const std::string& program,
                                const std::vector<std::string>& arguments,
                                std::vector<std::string> environment, std::size_t padding) {
  std::vector<std::string> command{"-i"};
  environment.push_back("PADDING=" + std::string(padding, 'x'));
  command.insert(command.end(), environment.begin(), environment.end());
  for (const std::string& word :
       {std::string("/usr/bin/setarch"), std::string("--addr-no-randomize"), std::string("/bin/sh"),
        std::string("-c"), "ulimit -s " + std::to_string(kilobytes) + " && exec \"$@\"",
        std::string("sh"), program}) {
    command.push_back(word);
  }
  command.insert(command.end(), arguments.begin(), arguments.end());
  tolbrix::testing::RunOptions options;
  options.ownSession = true;
  options.inputFile = TOLBRIX_README;  // what -f - reads
  return runBinary("/usr/bin/env", command, options);
}

// Empty when a run's start can be fixed here; a container's system call filter may refuse it.
std::string reasonTheStartCannotBeFixed() {
  const ProcessResult run = runBinary("/usr/bin/setarch", {"--addr-no-randomize", "/bin/true"});
  if (run.signal == 0 && run.exitCode == 0) return {};
  return "setarch --addr-no-randomize fails here: " + run.err;
}

#define SKIP_UNLESS_THE_START_CAN_BE_FIXED()                                 \
  if (const std::string why = reasonTheStartCannotBeFixed(); !why.empty()) { \
    if (std::getenv("CI") != nullptr) FAIL() << why;                         \
    GTEST_SKIP() << why;                                                     \
  }

// The start the kernel's shift can give at most (8 KiB less its 16-byte alignment), as padding of
// the environment: a run that works from there works from every start.
constexpr std::size_t kLowestStart = 8192 - 16;

TEST_P(StackLimitTest, EveryFormWorksAtTwentyKilobytesFromTheLowestStart) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers' own frames need far more stack than any limit here";
#endif
  SKIP_UNLESS_THE_START_CAN_BE_FIXED();
  const tolbrix::testing::ScratchFolder folder;
  std::vector<std::string> environment = ordinaryEnvironment(folder.path());
  if (!GetParam().locale.empty()) environment.push_back("LC_ALL=" + GetParam().locale);
  const ProcessResult run =
      runFromFixedStart(20, binaryUnderTest(), GetParam().arguments, environment, kLowestStart);
  expectWorks(run, GetParam(), "20 KiB");
}

class NoDeeperThanTheLoaderTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(NoDeeperThanTheLoaderTest, EveryFormWorksWhereTheLoaderJustDoes) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers' own frames need far more stack than any limit here";
#endif
  SKIP_UNLESS_THE_START_CAN_BE_FIXED();
  constexpr int kKilobytes = 16;
  const tolbrix::testing::ScratchFolder folder;
  const std::vector<std::string> environment = ordinaryEnvironment(folder.path());
  // Both programs under names of the same length, with the same arguments: the same bytes above
  // the stack.
  const std::size_t length = std::max(binaryUnderTest().size(), folder.path().string().size() + 2);
  const std::string program = pathOfLength(folder.path(), length, 'p');
  const std::string loaderOnly = pathOfLength(folder.path(), length, 'l');
  std::filesystem::create_symlink(std::filesystem::absolute(binaryUnderTest()), program);
  std::filesystem::create_symlink("/bin/true", loaderOnly);
  const auto loads = [&](std::size_t padding) {
    const ProcessResult run =
        runFromFixedStart(kKilobytes, loaderOnly, GetParam().arguments, environment, padding);
    return run.signal == 0 && run.exitCode == 0;
  };
  // The most padding with which /bin/true still loads.
  std::size_t fits = 0;
  std::size_t fails = std::size_t{kKilobytes} * 1024;
  ASSERT_TRUE(loads(fits)) << "/bin/true does not load at " << kKilobytes << " KiB";
  ASSERT_FALSE(loads(fails));
  while (fails - fits > 16) {
    const std::size_t middle = (fits + fails) / 2;
    (loads(middle) ? fits : fails) = middle;
  }
  const ProcessResult run =
      runFromFixedStart(kKilobytes, program, GetParam().arguments, environment, fits);
  expectWorks(run, GetParam(), std::to_string(fits) + " bytes of padding");
}

INSTANTIATE_TEST_SUITE_P(Forms, NoDeeperThanTheLoaderTest,
                         ::testing::Values(kGoodDate, kBadDate, kFatalReport, kFilter, kHelp,
                                           kVersion),
                         [](const auto& param) { return std::string(param.param.name); });

// The filter holds a few blocks, never a line: a stream of a few hundred megabytes, one line of
// 200 MB among them, runs under an address space far smaller than that line. Each run of equal
// answers is counted (uniq -c), so that every answer is checked without holding them.
struct LongStreamCase {
  const char* name;
  const char* stream;   // shell commands writing the input
  std::string answers;  // uniq -c of the output, counts unpadded
  friend void PrintTo(const LongStreamCase& c, std::ostream* os) { *os << c.name; }
};

class LongStreamTest : public ::testing::TestWithParam<LongStreamCase> {};

TEST_P(LongStreamTest, IsAnsweredWithinAnAddressSpaceSmallerThanItsLongestLine) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
  const std::string script = std::string(R"(
    lines() { yes "$1" | head -n "$2"; }
    long_line() { head -c 200000000 /dev/zero | tr '\0' 1; }
    { )") + GetParam().stream +
                             R"(; } |
      { (ulimit -v 32768 && exec "$0" -f -); echo "exit $?" >&2; } | uniq -c | sed 's/^ *//')";
  tolbrix::testing::RunOptions options;
  options.patience = std::chrono::seconds(60);
  const ProcessResult run = runBinary("/bin/sh", {"-c", script, binaryUnderTest()}, options);
  EXPECT_EQ(run.err, "exit 0\n");
  EXPECT_EQ(run.out, GetParam().answers);
}

const char* const kCold = " A cold Tuesday\n";
const char* const kIllegal = " Illegal date !.... specify MM/DD/YYYY\n";

INSTANTIATE_TEST_SUITE_P(
    Streams, LongStreamTest,
    ::testing::Values(
        LongStreamCase{"LongLineAmidDates",
                       "lines 12/25/1990 3000000; long_line; echo; lines 13/01/1990 3000000; "
                       "echo 12/25/1990",
                       std::string("3000000") + kCold + "3000001" + kIllegal + "1" + kCold},
        LongStreamCase{"LongLineLastWithoutLineEnd", "lines 12/25/1990 3000000; long_line",
                       std::string("3000000") + kCold + "1" + kIllegal}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
