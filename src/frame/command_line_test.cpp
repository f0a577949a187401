#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testing/fake_system.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using Action = Invocation::Action;
using report::LeapRule;

struct CommandLineCase {
  std::vector<const char*> words;
  Action action;
  LeapRule rule = LeapRule::own;
  std::string file = {};
  std::vector<std::string> dateWords = {};
  friend void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << "words";
    for (const char* word : c.words) *os << " " << testing::quoted(word);
  }
};

class ReadCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLineTest, TakesOnlyAnExactFirstWordForAnOption) {
  const CommandLineCase& c = GetParam();
  const Invocation invocation = readCommandLine(c.words);
  EXPECT_EQ(invocation.action, c.action);
  EXPECT_EQ(invocation.rule, c.rule);
  EXPECT_EQ(invocation.file, c.file);
  EXPECT_EQ(std::vector<std::string>(invocation.dateWords.begin(), invocation.dateWords.end()),
            c.dateWords);
  EXPECT_EQ(invocation.problem.empty(), c.action != Action::usageError);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ReadCommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, Action::report},
        CommandLineCase{{"12/25/1990"}, Action::report, LeapRule::own, "", {"12/25/1990"}},
        CommandLineCase{{"1", "2/5/1990"}, Action::report, LeapRule::own, "", {"1", "2/5/1990"}},
        // Dash-led words that are no option stay the date argument.
        CommandLineCase{{"-1/1/1990"}, Action::report, LeapRule::own, "", {"-1/1/1990"}},
        CommandLineCase{{"-x"}, Action::report, LeapRule::own, "", {"-x"}},
        CommandLineCase{{"--"}, Action::report, LeapRule::own, "", {"--"}},
        CommandLineCase{{"-F", "x"}, Action::report, LeapRule::own, "", {"-F", "x"}},
        // An option's name with more after it is no option.
        CommandLineCase{{"--helpx"}, Action::report, LeapRule::own, "", {"--helpx"}},
        CommandLineCase{{"--versions"}, Action::report, LeapRule::own, "", {"--versions"}},
        CommandLineCase{{"--gregorianx", "1/1/1990"},
                        Action::report,
                        LeapRule::own,
                        "",
                        {"--gregorianx", "1/1/1990"}},
        CommandLineCase{{"-fx"}, Action::report, LeapRule::own, "", {"-fx"}},
        CommandLineCase{{"--filex"}, Action::report, LeapRule::own, "", {"--filex"}},
        CommandLineCase{{"12/25/1990", "-f", "x"},
                        Action::report,
                        LeapRule::own,
                        "",
                        {"12/25/1990", "-f", "x"}},
        CommandLineCase{{"--help"}, Action::help}, CommandLineCase{{"--version"}, Action::version},
        CommandLineCase{
            {"--gregorian", "12/23/2026"}, Action::report, LeapRule::gregorian, "", {"12/23/2026"}},
        CommandLineCase{{"--gregorian"}, Action::report, LeapRule::gregorian},
        CommandLineCase{{"-f", "dates.txt"}, Action::filter, LeapRule::own, "dates.txt"},
        CommandLineCase{{"--file", "-"}, Action::filter, LeapRule::own, "-"},
        CommandLineCase{{"--file=dates.txt"}, Action::filter, LeapRule::own, "dates.txt"},
        CommandLineCase{{"--gregorian", "-f", "-"}, Action::filter, LeapRule::gregorian, "-"},
        CommandLineCase{{"-f"}, Action::usageError},
        CommandLineCase{{"--file"}, Action::usageError},
        CommandLineCase{{"--file="}, Action::usageError},
        CommandLineCase{{"-f", "a", "b"}, Action::usageError},
        CommandLineCase{{"--file=a", "b"}, Action::usageError}));

// The options that only write: a standard output that cannot take their text fails the run.
class NoInputs final : public InputOpener {
 public:
  ByteInput* open(std::string_view /*name*/, int& error) override {
    error = ENOENT;
    return nullptr;
  }
};

class OptionWriteErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OptionWriteErrorTest, SaysSoAndExits255) {
  testing::FakeSystem run(false, false);
  run.output.failWith(ENOSPC);
  NoInputs inputs;
  const std::vector<const char*> words{GetParam()};
  EXPECT_EQ(runCommandLine(words, run.system, inputs), ExitCode::lowerLayerFailure);
  EXPECT_EQ(run.errors.bytes(), "tolbrix: write error: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Options, OptionWriteErrorTest, ::testing::Values("--help", "--version"));

}  // namespace
}  // namespace tolbrix::frame
