#include "report/whole_number.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <iomanip>
#include <limits>
#include <optional>

#include "report/fault.h"

namespace tolbrix::report {
namespace {

enum class Width { whole, longWhole };

struct WholeCase {
  Width width;
  double value;
  std::optional<std::int32_t> whole;  // nullopt: "Overflow"
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << (c.width == Width::whole ? "toWhole " : "toLongWhole ") << std::setprecision(17)
      << c.value;
}

std::int32_t convert(Width width, double value, Fault& fault) {
  return width == Width::whole ? toWhole(value, CallSite{}, fault)
                               : toLongWhole(value, CallSite{}, fault);
}

class WholeNumberTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberTest, RoundsHalfToEvenThenTestsTheRange) {
  const WholeCase& c = GetParam();
  Fault fault;
  const std::int32_t whole = convert(c.width, c.value, fault);
  ASSERT_EQ(static_cast<bool>(fault), !c.whole.has_value());
  if (c.whole) {
    EXPECT_EQ(whole, *c.whole);
  } else {
    EXPECT_EQ(fault.raised()->error, RunTimeError::overflow);
  }
}

constexpr auto kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Boundaries, WholeNumberTest,
    ::testing::Values(
        WholeCase{Width::whole, 0.5, 0}, WholeCase{Width::whole, 1.5, 2},
        WholeCase{Width::whole, 2.5, 2}, WholeCase{Width::whole, -2.5, -2},
        WholeCase{Width::whole, -0.5, 0}, WholeCase{Width::whole, 0.49999999999999994, 0},
        WholeCase{Width::whole, 2.5000000000000004, 3}, WholeCase{Width::whole, 32767.4, 32767},
        WholeCase{Width::whole, 32767.5, std::nullopt}, WholeCase{Width::whole, -32768.5, -32768},
        WholeCase{Width::whole, -32768.50000001, std::nullopt},
        WholeCase{Width::whole, 1e300, std::nullopt}, WholeCase{Width::whole, -1e300, std::nullopt},
        WholeCase{Width::whole, kInfinity, std::nullopt},
        WholeCase{Width::whole, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        WholeCase{Width::longWhole, 2147483647.4, 2147483647},
        WholeCase{Width::longWhole, 2147483647.5, std::nullopt},
        WholeCase{Width::longWhole, -2147483648.5, -2147483648},
        WholeCase{Width::longWhole, -2147483649.0, std::nullopt},
        WholeCase{Width::longWhole, 12662504.0, 12662504}, WholeCase{Width::longWhole, 3.5, 4},
        WholeCase{Width::longWhole, -kInfinity, std::nullopt}));

// The caller's rounding mode must not change the result.
TEST(WholeNumberRoundingModeTest, IgnoresTheCurrentRoundingMode) {
  Fault fault;
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  const std::int16_t up = toWhole(2.5, CallSite{}, fault);
  std::fesetround(FE_DOWNWARD);
  const std::int16_t down = toWhole(-2.5, CallSite{}, fault);
  std::fesetround(saved);
  EXPECT_EQ(up, 2);
  EXPECT_EQ(down, -2);
}

}  // namespace
}  // namespace tolbrix::report
