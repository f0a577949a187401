#include "report/numeric_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "report/fault.h"
#include "testing/printable.h"

namespace tolbrix::report {
namespace {

struct ValueCase {
  std::string text;
  double value;
  std::optional<RunTimeError> error = std::nullopt;
};

std::ostream& operator<<(std::ostream& os, const ValueCase& c) {
  return os << testing::quoted(c.text);
}

class NumericValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValueTest, ReadsTheLongestNumberAtTheStart) {
  const ValueCase& c = GetParam();
  Fault fault;
  const double value = numericValue(c.text, CallSite{}, fault);
  if (c.error) {
    ASSERT_TRUE(fault) << "expected run-time error " << static_cast<int>(*c.error);
    EXPECT_EQ(fault.raised()->error, *c.error);
    return;
  }
  EXPECT_FALSE(fault);
  EXPECT_EQ(value, c.value);
}

using enum RunTimeError;
constexpr double kMax = std::numeric_limits<double>::max();
// (2 - 2^-53) * 2^1023 written out, and the whole number just below it.
constexpr const char* kThreshold =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775"
    "8720709633028641669288791094655554785194040263065748867150582068190890200070838367627385484581"
    "7711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699"
    "508093042880177904174497792";
constexpr const char* kBelowThreshold =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775"
    "8720709633028641669288791094655554785194040263065748867150582068190890200070838367627385484581"
    "7711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699"
    "508093042880177904174497791";
constexpr double kLeastSubnormal = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    Decimal, NumericValueTest,
    ::testing::Values(
        ValueCase{"", 0}, ValueCase{"ABC", 0}, ValueCase{"0.05E2", 5}, ValueCase{".007", 0.007},
        ValueCase{"0.0012E3", 1.2}, ValueCase{"12/25", 12}, ValueCase{"  \t\n7", 7},
        ValueCase{"\r7", 7}, ValueCase{"1 2", 12}, ValueCase{"- 5", -5}, ValueCase{"+5", 5},
        ValueCase{"1\t2\r3\n4", 1234}, ValueCase{"-", 0}, ValueCase{".", 0}, ValueCase{"E5", 0},
        ValueCase{"-.E", 0}, ValueCase{".5", 0.5}, ValueCase{"5.", 5}, ValueCase{"1.2.3", 1.2},
        ValueCase{"0.1", 0.1}, ValueCase{"19E", 19}, ValueCase{"19E+", 19}, ValueCase{"1E1", 10},
        ValueCase{"1e1", 10}, ValueCase{"1D3", 1000}, ValueCase{"1d-3", 0.001},
        ValueCase{"1 E 2", 100}, ValueCase{"2.5E-1", 0.25}, ValueCase{"1E+2X", 100},
        ValueCase{"123456789012345678901234567890", 1.2345678901234568e29},
        // Ten digits: past what 32 bits hold, and read exactly all the same.
        ValueCase{"2147483648", 2147483648.0}, ValueCase{"4294967297", 4294967297.0},
        // Held at 32767, the exponent still overflows or vanishes.
        ValueCase{"1E99999", 0, overflow}, ValueCase{"0E99999", 0}, ValueCase{"1E-99999", 0},
        ValueCase{"1E-999", 0}, ValueCase{"1E999", 0, overflow}, ValueCase{"-1E999", 0, overflow}));

INSTANTIATE_TEST_SUITE_P(
    DoubleRange, NumericValueTest,
    ::testing::Values(
        // The largest double, and the threshold half a unit above it where rounding gives up.
        ValueCase{"1.7976931348623157E308", kMax}, ValueCase{kThreshold, 0, overflow},
        ValueCase{std::string("-").append(kThreshold), 0, overflow},
        ValueCase{kBelowThreshold, kMax},
        ValueCase{std::string("-").append(kBelowThreshold), -kMax},
        ValueCase{"1.797693134862315807937289714053034150799341327100379E308", 0, overflow},
        ValueCase{"1.797693134862315807937289714053034150799341327100378E308", kMax},
        ValueCase{"1.7976931348623159E308", 0, overflow},
        ValueCase{"4.9406564584124654E-324", kLeastSubnormal},
        ValueCase{"2.4703282292062328E-324", kLeastSubnormal},
        ValueCase{"2.4703282292062327E-324", 0}, ValueCase{"1E-330", 0}));

INSTANTIATE_TEST_SUITE_P(
    TypeMarks, NumericValueTest,
    ::testing::Values(ValueCase{"90%", 90}, ValueCase{"90 %", 90}, ValueCase{"90#", 90},
                      ValueCase{"90!", 90}, ValueCase{"1.5#", 1.5}, ValueCase{"-32768%", -32768},
                      ValueCase{"32767%", 32767}, ValueCase{"32768%", 0, typeMismatch},
                      ValueCase{"-32769%", 0, typeMismatch}, ValueCase{"1.5%", 0, typeMismatch},
                      ValueCase{"12.%", 0, typeMismatch}, ValueCase{"1E1%", 0, typeMismatch},
                      ValueCase{"%1", 0, typeMismatch}, ValueCase{"- 12%", -12},
                      ValueCase{"2147483647&", 2147483647},
                      ValueCase{"-2147483648&", -2147483648.0},
                      ValueCase{"2147483648&", 0, typeMismatch}, ValueCase{"1.5&", 0, typeMismatch},
                      ValueCase{"12&", 12}, ValueCase{"&", 0}));

INSTANTIATE_TEST_SUITE_P(
    OtherBases, NumericValueTest,
    ::testing::Values(
        ValueCase{"&HC", 12}, ValueCase{"&hc", 12}, ValueCase{"&O17", 15}, ValueCase{"&o17", 15},
        ValueCase{"&14", 12}, ValueCase{"&18", 1}, ValueCase{"&H", 0}, ValueCase{"&HG", 0},
        ValueCase{"& H1", 0}, ValueCase{"  &H10", 16}, ValueCase{"&H7FFF", 32767},
        ValueCase{"&H8000", -32768}, ValueCase{"&HFFFF", -1}, ValueCase{"&HFFFF&", 65535},
        ValueCase{"&H10000", 65536}, ValueCase{"&H-1", -1}, ValueCase{"&H-8000", -32768},
        ValueCase{"&H+10", 16}, ValueCase{"&HFFFFFFFF", -1}, ValueCase{"&H80000000", -2147483648.0},
        ValueCase{"&H7FFFFFFF&", 2147483647}, ValueCase{"&H80000000&", 0, typeMismatch},
        ValueCase{"&H-80000000&", -2147483648.0}, ValueCase{"&H-80000001&", 0, typeMismatch},
        ValueCase{"&HFFFF%", -1}, ValueCase{"&H10000%", 0, typeMismatch},
        ValueCase{"&H%", 0, typeMismatch}, ValueCase{"&H&", 0, typeMismatch}, ValueCase{"&H1 %", 1},
        ValueCase{"&H1#", 1}, ValueCase{"&H100000000", 0, overflow}));

// The error names the call it was given, not the inside of the step.
TEST(NumericValueErrorTest, IsRaisedAtTheCallersSite) {
  Fault fault;
  (void)numericValue("%", CallSite{0x0001, 0x001B}, fault);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault.raised()->site, (CallSite{0x0001, 0x001B}));
}

// A number of at most 15 digits and a power of ten within 10^22 takes one multiply or divide in
// place of strtod, with or without blanks in it; each must come out as strtod's correctly rounded
// reading of the same text. Every mantissa of one to four digits and a spread of longer ones, up to
// two digits past the limit, each with its point in every place, at every scale around the short
// path's edge.
std::string spelled(const std::string& digits, std::size_t point, int exponent) {
  std::string text = digits;
  if (point < digits.size()) text.insert(point, ".");
  return text + "E" + std::to_string(exponent);
}

// The bits of `value`: a sign of zero counts too. (memcpy: the web's C++ library has no bit_cast.)
std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// `text` read with a blank after its first character, which only the general reading takes, and
// without: both as strtod reads `text`.
void expectAsStrtod(const std::string& text) {
  const double expected = std::strtod(text.c_str(), nullptr);
  for (const std::string& written : {text, text.substr(0, 1) + " " + text.substr(1)}) {
    Fault fault;
    const double value = numericValue(written, CallSite{}, fault);
    ASSERT_FALSE(fault) << testing::quoted(written);
    ASSERT_EQ(bitsOf(value), bitsOf(expected))
        << testing::quoted(written) << " reads " << value << ", strtod " << expected;
  }
}

TEST(NumericValueShortPathTest, RoundsAsStrtodDoes) {
  std::vector<std::string> mantissas;
  for (int n = 0; n < 10000; ++n) mantissas.push_back(std::to_string(n));
  std::mt19937_64 random(22);
  for (int n = 0; n < 4000; ++n) {
    const std::size_t digits = 5 + random() % 13;  // 5 to 17, past the short path
    std::string text = std::to_string(1 + random() % 9);
    while (text.size() < digits) text += static_cast<char>('0' + random() % 10);
    mantissas.push_back(text);
  }
  for (const std::string& digits : mantissas) {
    // Every place of the point for the short ones, one at random for the long ones.
    const std::size_t places = digits.size() <= 4 ? digits.size() + 1 : 1;
    for (std::size_t place = 0; place < places; ++place) {
      const std::size_t point = places == 1 ? random() % (digits.size() + 1) : place;
      for (int exponent = -25; exponent <= 25; ++exponent) {
        ASSERT_NO_FATAL_FAILURE(expectAsStrtod(spelled(digits, point, exponent)));
      }
    }
  }
}

// What a reading of `text` comes to, down to the sign of a zero and the site of an error.
struct Reading {
  std::uint64_t bits = 0;
  std::optional<RunTimeError> error;
  CallSite site;
  friend bool operator==(const Reading&, const Reading&) = default;
};

void PrintTo(const Reading& reading, std::ostream* os) {
  if (reading.error) {
    *os << "error " << static_cast<int>(*reading.error) << " at " << reading.site.segment << ":"
        << reading.site.offset;
    return;
  }
  double value = 0;
  std::memcpy(&value, &reading.bits, sizeof value);
  *os << value << " (bits " << std::hex << reading.bits << std::dec << ")";
}

Reading readingOf(const std::string& text, double (*read)(std::string_view, CallSite, Fault&)) {
  constexpr CallSite kSite{0x0001, 0x0022};
  Fault fault;
  const double value = read(text, kSite, fault);
  if (!fault) return {bitsOf(value), std::nullopt, {}};
  return {0, fault.raised()->error, fault.raised()->site};
}

// numericValue's one pass and plainDigitsValue against the general reading of the same text.
void expectAsTheGeneralReading(const std::string& text) {
  const Reading general = readingOf(text, numericValueByTheRules);
  ASSERT_EQ(readingOf(text, numericValue), general) << testing::quoted(text);
  if (const std::int32_t digits = plainDigitsValue(text); digits >= 0) {
    ASSERT_EQ((Reading{bitsOf(digits), std::nullopt, {}}), general) << testing::quoted(text);
  }
}

// Every character a number can hold or be ended by, and some it cannot.
constexpr std::string_view kNumberCharacters = "0159 \t\r\n.EeDd+-%&#HO/X";

// Every text of up to four of those characters, then random longer ones, mostly digits, read by
// both: the short readings take only what they can read as the general reading does.
TEST(NumericValueShortPathTest, ReadsEveryTextAsTheGeneralReading) {
  const std::size_t kinds = kNumberCharacters.size();
  std::size_t texts = 1;
  for (std::size_t length = 0; length <= 4; ++length, texts *= kinds) {
    for (std::size_t n = 0; n < texts; ++n) {
      std::string text;
      for (std::size_t rest = n, i = 0; i < length; ++i, rest /= kinds) {
        text += kNumberCharacters[rest % kinds];
      }
      ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(text));
    }
  }
  std::mt19937_64 random(31);
  for (int n = 0; n < 200000; ++n) {
    std::string text(5 + random() % 14, '0');
    for (char& c : text) {
      c = random() % 2 == 0 ? static_cast<char>('0' + random() % 10)
                            : kNumberCharacters[random() % kinds];
    }
    ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(text));
  }
}

}  // namespace
}  // namespace tolbrix::report
