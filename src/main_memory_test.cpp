// The real binary under tight limits. Address space stepped across the point where the loader
// starts to work: every run either fails to load, or writes exactly its bytes; nothing allocates
// on the way to the report, so no limit can make a run abort or print half of it. The stack
// stepped up from 16 KiB, where /bin/true and cat work: every form of run works there with an empty
// environment, and from 20 KiB with one of an ordinary size.
#include <gtest/gtest.h>

#include <chrono>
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

// An environment of an ordinary size, 1.7 KB as an interactive shell's: it lives on the stack
// too. Its home holds no sound setup.
std::vector<std::string> ordinaryEnvironment(const std::filesystem::path& home) {
  constexpr std::size_t kBytes = 1700;
  std::vector<std::string> entries{"PATH=/usr/local/bin:/usr/bin:/bin",
                                   "HOME=" + home.string(),
                                   "TERM=xterm-256color",
                                   "SHELL=/bin/bash",
                                   "USER=someone",
                                   "LOGNAME=someone"};
  std::size_t size = 0;
  for (const std::string& entry : entries) size += entry.size() + 1;
  const std::string name = "LS_COLORS=";
  entries.push_back(name + std::string(kBytes - size - name.size() - 1, ':'));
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
const StackCase kFatalReport{
    "FatalReport", {"1/1/32768"}, "\r\n\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n"};
// Answers for every line of the README: only that it runs to the end counts here.
const StackCase kFilter{"Filter", {"-f", "-"}, std::nullopt};
const StackCase kHelp{"Help", {"--help"}, std::nullopt};
const StackCase kVersion{"Version", {"--version"}, "tolbrix " TOLBRIX_VERSION "\n"};

INSTANTIATE_TEST_SUITE_P(
    Forms, StackLimitTest,
    ::testing::Values(kGoodDate,
                      StackCase{"BadDateWithItsTones",
                                {"13/01/1990"},
                                "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"},
                      kFatalReport, kFilter, kHelp, kVersion,
                      // The locale is read for the message.
                      StackCase{
                          "MissingFileInAUtf8Locale",
                          {"-f", "/nonexistent/\xc3\xa9t\xc3\xa9"},
                          "",
                          "tolbrix: /nonexistent/\xc3\xa9t\xc3\xa9: No such file or directory\n",
                          2,
                          "C.UTF-8"}),
    [](const auto& param) { return std::string(param.param.name); });

// At 16 KiB an ordinary environment leaves too little stack for binding a symbol on its first
// call, on whatever stack is left then (bound so, about one run in a hundred died): every symbol
// of the program is bound at load. Not the forms that start the sound thread or read the locale:
// those calls bind symbols of the C library's own on first use, which no link of the program's
// changes; they work from 20 KiB up (above).
class BoundAtLoadTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(BoundAtLoadTest, NoRunDiesAtSixteenKilobytesInAnOrdinaryEnvironment) {
#ifdef TOLBRIX_SANITIZED
  GTEST_SKIP() << "the sanitizers' own frames need far more stack than any limit here";
#endif
  const tolbrix::testing::ScratchFolder folder;
  const std::vector<std::string> environment = ordinaryEnvironment(folder.path());
  for (int run = 1; run <= 200; ++run) {
    const ProcessResult result = runWithStack(16, GetParam(), environment);
    ASSERT_NO_FATAL_FAILURE(expectWorks(result, GetParam(), "run " + std::to_string(run)));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, BoundAtLoadTest,
                         ::testing::Values(kGoodDate, kFatalReport, kFilter, kHelp, kVersion),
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
