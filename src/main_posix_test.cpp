// The real binary where Linux differs from Windows: a pipe whose reader has gone, a file the user
// may not read, and a file that reaches itself through a pipe.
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

// A pipe in between is not refused. Its writer reads the whole file before it writes a byte: a
// plain `cat F |` may make its last read after the filter has appended, and read the answers back.
TEST(SameFileTest, AFileThroughAPipeIsNoOwnOutput) {
  const ScratchFile file("12/25/1990\n13/01/1990\n");
  const ProcessResult run = runBinary(
      "/bin/sh", {"-c", R"({ lines=$(cat "$1"); printf '%s\n' "$lines"; } | "$0" -f - >>"$1")",
                  binaryUnderTest(), file.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(file.bytes(),
            "12/25/1990\n13/01/1990\nA cold Tuesday\nIllegal date !.... specify MM/DD/YYYY\n");
}

}  // namespace
