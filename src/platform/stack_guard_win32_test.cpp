// The stack guard in a program built as tolbrix.exe is (stack_guard_probe_win32.cpp).
#include "platform/stack_guard_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/run_binary.h"

namespace tolbrix::platform {
namespace {

using testing::ProcessResult;
using testing::runBinary;

// Windows' exit code for a process ended on an overrun stack buffer.
constexpr auto stackBufferOverrun = static_cast<int>(0xC0000409U);

// The canary at each stage the probe names.
std::map<std::string, std::uintptr_t> canaries() {
  const ProcessResult run = runBinary(TOLBRIX_STACK_GUARD_PROBE, {"canary"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, std::uintptr_t> seen;
  std::istringstream lines(run.out);
  std::string stage;
  std::uintptr_t canary = 0;
  while (lines >> stage >> std::hex >> canary) seen[stage] = canary;
  return seen;
}

// Seeded before anything of the program's own runs and never again: a protected frame alive
// across a change would fail.
TEST(StackGuardTest, EveryStageOfTheRunSeesTheOneSeededCanary) {
  const auto seen = canaries();
  ASSERT_EQ(seen.size(), 5U);
  const std::uintptr_t canary = seen.at("main");
  EXPECT_NE(canary, unseededStackGuard);
  for (const auto& [stage, value] : seen) EXPECT_EQ(value, canary) << stage;
}

TEST(StackGuardTest, EachRunHasACanaryOfItsOwn) {
  const auto first = canaries();
  const auto second = canaries();
  ASSERT_EQ(first.count("main"), 1U);
  ASSERT_EQ(second.count("main"), 1U);
  EXPECT_NE(first.at("main"), second.at("main"));
}

struct Copy {
  const char* name;
  // "overrun": a byte at a time, which only the canary stops; "format": with sprintf, which
  // _FORTIFY_SOURCE checks (not in a Debug build)
  const char* how;
  std::string text;
  int exitCode;
  std::string out;
  friend void PrintTo(const Copy& c, std::ostream* os) { *os << c.name; }
};

class StackGuardCopyTest : public ::testing::TestWithParam<Copy> {};

TEST_P(StackGuardCopyTest, EndsTheProcessAsWindowsDoesOnAnOverrunAndOnlyThen) {
  if (std::string_view(GetParam().how) == "format" && __MINGW_FORTIFY_LEVEL == 0) {
    GTEST_SKIP() << "sprintf is not checked without _FORTIFY_SOURCE";
  }
  const ProcessResult run = runBinary(TOLBRIX_STACK_GUARD_PROBE, {GetParam().how, GetParam().text});
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Copies, StackGuardCopyTest,
    ::testing::Values(Copy{"fits", "overrun", "seven!!", 0, "returned s\r\n"},
                      // Over the canary, the saved registers and the return address.
                      Copy{"overruns", "overrun", std::string(64, 'x'), stackBufferOverrun, ""},
                      Copy{"formatted_fits", "format", "seven!!", 0, "returned s\r\n"},
                      // Cut short by the checked sprintf, which then fails as the canary does.
                      Copy{"formatted_overruns", "format", "eight!!!", stackBufferOverrun, ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolbrix::platform
