// The real binary where Linux differs from Windows: a pipe whose reader has gone, a file the user
// may not read, a file that reaches itself through a pipe, and /?, which is a date like any word.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "testing/run_binary.h"
#include "testing/scratch_file.h"

namespace {

using namespace std::chrono_literals;
using tolbrix::testing::binaryUnderTest;
using tolbrix::testing::ProcessResult;
using tolbrix::testing::runBinary;
using tolbrix::testing::RunOptions;
using tolbrix::testing::ScratchFile;

// As any Unix tool in a pipeline: SIGPIPE, no message.
TEST(BrokenPipeTest, AGoneReaderEndsTheRunBySigpipe) {
  RunOptions options;
  options.output = tolbrix::testing::StandardOutput::readerGone;
  options.patience = 5s;
  const ProcessResult outcome = runBinary(binaryUnderTest(), {"12/25/1990"}, options);
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(outcome.err, "");
}

TEST(FilterRefusalTest, AFileWithoutPermissionIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
  const ScratchFile file("12/25/1990\n");
  ::chmod(file.path().c_str(), 0);
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", file.path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "tolbrix: " + file.path() + ": Permission denied\n");
}

// A pipe in between: the file is read to its end by cat, not by the filter, which is not refused.
TEST(SameFileTest, AFileThroughAPipeIsNoOwnOutput) {
  const ScratchFile file("12/25/1990\n13/01/1990\n");
  const ProcessResult run = runBinary(
      "/bin/sh", {"-c", R"(cat "$1" | "$0" -f - >>"$1")", binaryUnderTest(), file.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(file.bytes(),
            "12/25/1990\n13/01/1990\nA cold Tuesday\nIllegal date !.... specify MM/DD/YYYY\n");
}

TEST(HelpWordTest, SlashQuestionMarkIsABadDate) {
  const ProcessResult run = runBinary(binaryUnderTest(), {"/?"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n");
}

}  // namespace
