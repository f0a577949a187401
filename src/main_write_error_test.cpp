// The real binary with a standard output that cannot be written: a failure, never a silent success.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>

#include "testing/run_binary.h"

namespace {

using tolbrix::testing::binaryUnderTest;

using namespace std::chrono_literals;
using tolbrix::testing::ProcessResult;
using tolbrix::testing::StandardOutput;

ProcessResult run(StandardOutput output, const std::string& argument) {
  tolbrix::testing::RunOptions options;
  options.output = output;
  options.patience = 5s;
  return tolbrix::testing::runBinary(binaryUnderTest(), {argument}, options);
}

struct Unwritable {
  const char* name;
  StandardOutput output;
  std::string reason;
  friend void PrintTo(const Unwritable& u, std::ostream* out) { *out << u.name; }
};

class WriteErrorTest
    : public ::testing::TestWithParam<std::tuple<Unwritable, std::string /*argument*/>> {};

TEST_P(WriteErrorTest, SaysWhyOnStandardErrorAndExits255WithinASecond) {
  const auto& [unwritable, argument] = GetParam();
  const ProcessResult outcome = run(unwritable.output, argument);
  EXPECT_EQ(outcome.exitCode, 255) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.err, "tolbrix: write error: " + unwritable.reason + "\n");
  EXPECT_LT(outcome.elapsed, 1s);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, WriteErrorTest,
    ::testing::Combine(
        ::testing::Values(Unwritable{"DevFull", StandardOutput::devFull, "No space left on device"},
                          Unwritable{"Closed", StandardOutput::closed, "Bad file descriptor"}),
        // A fatal report, a sentence, a bad date whose tones play before the end, and the
        // options that write something.
        ::testing::Values(std::string("1/1/32768"), std::string("12/25/1990"),
                          std::string("13/01/1990"), std::string("--help"),
                          std::string("--version"))),
    [](const auto& param) {
      std::string name = std::string(std::get<0>(param.param).name) + "_";
      for (const char c : std::get<1>(param.param)) name += std::isalnum(c) ? c : '_';
      return name;
    });

}  // namespace
