#include "report/numeric_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace tolbrix::report
