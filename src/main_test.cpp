// The real binary, its bytes on a pipe and in a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_binary.h"

namespace {

using tolbrix::testing::runBinary;

struct EndToEndCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string out;
  friend void PrintTo(const EndToEndCase& c, std::ostream* os) { *os << c.name; }
};

class BinaryTest : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(BinaryTest, WritesExactlyTheseBytesAndExitsZero) {
  const auto result = runBinary(TOLBRIX_BINARY, GetParam().arguments);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BinaryTest,
    ::testing::Values(
        EndToEndCase{"GoodDate", {"12/25/1990"}, "\r\nA cold Tuesday\r\n"},
        EndToEndCase{"LowerCaseExponent", {"1e1/5/1990"}, "\r\nA pleasant Friday\r\n"},
        EndToEndCase{"WordsJoinedWithABlank", {"1", "2/5/1990"}, "\r\nA cold Wednesday\r\n"},
        EndToEndCase{"NoArgument", {}, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"},
        EndToEndCase{
            "BadDate", {"13/01/1990"}, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"},
        EndToEndCase{"FarthestDate", {"1-1--32768"}, "\r\nA cold Saturday\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// "Overflow in module TOLBRIX  at address SSSS:OOOO", the address in upper-case hexadecimal.
TEST(BinaryFatalTest, ReportsTheOverflowWithItsCallSite) {
  const auto result = runBinary(TOLBRIX_BINARY, {"1/1/32768"});
  const std::string head = "\r\n\r\nOverflow in module TOLBRIX  at address ";
  ASSERT_EQ(result.out.substr(0, head.size()), head);
  const std::string address = result.out.substr(head.size());
  ASSERT_EQ(address.size(), 11U);
  for (const std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 7U, 8U}) {
    EXPECT_NE(std::string("0123456789ABCDEF").find(address[i]), std::string::npos) << address;
  }
  EXPECT_EQ(address.substr(4, 1), ":");
  EXPECT_EQ(address.substr(9), "\r\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
}

TEST(BinaryFatalTest, TheCallSiteIsTheSameEveryRunAndDiffersByField) {
  const auto year = runBinary(TOLBRIX_BINARY, {"1/1/32768"}).out;
  EXPECT_EQ(runBinary(TOLBRIX_BINARY, {"1/1/32768"}).out, year);
  const auto month = runBinary(TOLBRIX_BINARY, {"99999/1/90"}).out;
  const auto day = runBinary(TOLBRIX_BINARY, {"12/%5/1990"}).out;
  const auto tail = [](const std::string& s) { return s.substr(s.size() - 11); };
  EXPECT_NE(tail(month), tail(year));
  EXPECT_NE(tail(day), tail(year));
  EXPECT_NE(tail(day), tail(month));
}

TEST(BinaryFileTest, WritesTheSameBytesToAFile) {
  const std::string path = ::testing::TempDir() + "tolbrix_out.txt";
  const std::string command = std::string(TOLBRIX_BINARY) + " 04/04/2024 >" + path + " </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str(), "\r\nA warm breezy Wednesday\r\n");
  std::remove(path.c_str());
}

}  // namespace
