// The real binary under address-space limits stepped across the point where the loader starts
// to work: every run either fails to load, or writes exactly its bytes. Nothing allocates on the
// way to the report, so no limit can make a run abort or print half of it.
#include <gtest/gtest.h>

#include <string>

#include "testing/posix/run_binary.h"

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

}  // namespace
