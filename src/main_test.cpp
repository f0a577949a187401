// The real binary: its bytes on a pipe and in a file, and the fatal report's addresses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/run_binary.h"

namespace {

using tolbrix::testing::binaryUnderTest;

using tolbrix::testing::runBinary;
using tolbrix::testing::RunOptions;
using tolbrix::testing::StandardOutput;

struct EndToEndCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string out;
  friend void PrintTo(const EndToEndCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kBadDate = "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n";

class BinaryTest : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(BinaryTest, WritesExactlyTheseBytesAndExitsZero) {
  const auto result = runBinary(binaryUnderTest(), GetParam().arguments);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
}

TEST_P(BinaryTest, WritesTheSameBytesToAFile) {
  RunOptions options;
  options.output = StandardOutput::file;
  const auto result = runBinary(binaryUnderTest(), GetParam().arguments, options);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BinaryTest,
    ::testing::Values(
        EndToEndCase{"GoodDate", {"12/25/1990"}, "\r\nA cold Tuesday\r\n"},
        EndToEndCase{"WarmBreezy", {"04/04/2024"}, "\r\nA warm breezy Wednesday\r\n"},
        EndToEndCase{"LowerCaseExponent", {"1e1/5/1990"}, "\r\nA pleasant Friday\r\n"},
        EndToEndCase{"ZerosAfterThePoint", {"0.05E2/1/9"}, "\r\nA warm breezy Tuesday\r\n"},
        EndToEndCase{"WordsJoinedWithABlank", {"1", "2/5/1990"}, "\r\nA cold Wednesday\r\n"},
        // Words as the system splits them: empty ones kept, a backslash before a quote kept.
        EndToEndCase{"EmptyWordsKeepTheirBlanks", {"1/1/90", "", ""}, "\r\nA cold Thursday\r\n"},
        EndToEndCase{"BackslashAndQuote", {"1\\\"/1/90"}, "\r\nA cold Thursday\r\n"},
        EndToEndCase{"NoArgument", {}, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"},
        EndToEndCase{
            "BadDate", {"13/01/1990"}, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n"},
        EndToEndCase{"FarthestDate", {"1-1--32768"}, "\r\nA cold Saturday\r\n"},
        // Ten digits, which 32 bits would wrap to 1.
        EndToEndCase{"TenDigitNumber",
                     {"4294967297"},
                     "\r\n\r\nOverflow in module TOLBRIX  at address 0001:001B\r\n"},
        EndToEndCase{"FatalReport",
                     {"1/1/32768"},
                     "\r\n\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n"},
        // Characters beyond ASCII reach the reader as the bytes of their UTF-8 on every platform,
        // never as the digits and letters an ANSI code page folds them to.
        EndToEndCase{"FullWidthDigits", {"１２/２５/１９９０"}, kBadDate},
        EndToEndCase{"DivisionSlash", {"12∕25∕1990"}, kBadDate},
        EndToEndCase{"SuperscriptTwo", {"1²/25/1990"}, kBadDate},
        EndToEndCase{"HexDigitWithAMacron", {"&HĀ/1/1990"}, kBadDate},
        EndToEndCase{"LengthInBytes", {"1/1/90日本"}, kBadDate},
        EndToEndCase{"BytesAfterTheYear", {"12/25/19ā"}, "\r\nA cold Sunday\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// Every address the manual documents, with the argument that reaches it. The addresses are
// part of the output: they must not move when the source does.
struct AddressCase {
  const char* name;
  const char* argument;
  const char* report;  // the report line, without the empty line before it and the line ends
  friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<AddressCase> kDocumentedAddresses{
    {"Month", "99999/1/90", "Overflow in module TOLBRIX  at address 0001:001B"},
    {"MonthTypeMark", "%1/25/1990", "Type mismatch in module TOLBRIX  at address 0001:001B"},
    {"Day", "12/%5/1990", "Type mismatch in module TOLBRIX  at address 0001:0022"},
    {"YearField", "1/-0012/-9", "Illegal function call in module TOLBRIX  at address 0001:0029"},
    {"Year", "1/1/32768", "Overflow in module TOLBRIX  at address 0001:002A"},
    {"YearTypeMark", "12/25/1.5%", "Type mismatch in module TOLBRIX  at address 0001:002A"},
};

class FatalAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(FatalAddressTest, NamesTheFailingCallByItsFixedAddress) {
  const auto result = runBinary(binaryUnderTest(), {GetParam().argument});
  EXPECT_EQ(result.out, std::string("\r\n\r\n") + GetParam().report + "\r\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
}

std::string contentsOf(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The manual's list of addresses gives each under the one it names, with its argument and message.
TEST_P(FatalAddressTest, IsTheOneTheManualShows) {
  const std::string report = GetParam().report;
  const std::string address = report.substr(report.size() - 9);
  const std::string message = report.substr(0, report.find(" in module"));
  std::string argument;
  for (const char c : std::string(GetParam().argument)) {
    if (c == '-') argument += '\\';
    argument += c;
  }
  const std::string manual = contentsOf(TOLBRIX_MAN_PAGE);
  const std::string heading = "\n.B " + address + "\n";
  const std::size_t entry = manual.find(heading);
  ASSERT_NE(entry, std::string::npos) << "the man page lists no address " << address;
  const std::size_t text = entry + heading.size();
  const std::string line = manual.substr(text, manual.find('\n', text) - text);
  EXPECT_NE(line.find(argument + " (" + message + ")"), std::string::npos)
      << "the man page's entry for " << address << " lacks " << argument << " (" << message
      << "): " << line;
}

INSTANTIATE_TEST_SUITE_P(Addresses, FatalAddressTest, ::testing::ValuesIn(kDocumentedAddresses),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
