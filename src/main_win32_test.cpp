// The real binary where Windows differs from Linux: with no SIGPIPE, a pipe whose reader has gone
// is a write error as any other; /? asks for the help, as at any cmd tool.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/run_binary.h"

namespace {

using namespace std::chrono_literals;
using tolbrix::testing::binaryUnderTest;
using tolbrix::testing::ProcessResult;
using tolbrix::testing::RunOptions;

TEST(BrokenPipeTest, AGoneReaderIsAWriteError) {
  RunOptions options;
  options.output = tolbrix::testing::StandardOutput::readerGone;
  options.patience = 5s;
  const ProcessResult outcome =
      tolbrix::testing::runBinary(binaryUnderTest(), {"12/25/1990"}, options);
  EXPECT_EQ(outcome.exitCode, 255);
  EXPECT_EQ(outcome.err, "tolbrix: write error: Broken pipe\n");
}

TEST(HelpWordTest, SlashQuestionMarkIsTheHelp) {
  const ProcessResult help = tolbrix::testing::runBinary(binaryUnderTest(), {"--help"});
  const ProcessResult asked = tolbrix::testing::runBinary(binaryUnderTest(), {"/?"});
  EXPECT_EQ(asked.exitCode, 0);
  EXPECT_EQ(asked.out, help.out);
  EXPECT_EQ(asked.err, "");
}

}  // namespace
