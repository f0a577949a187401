#include "report/whole_number.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <iomanip>
#include <limits>
#include <optional>

#include "report/run_time_error.h"

namespace tolbrix::report {
namespace {

struct WholeCase {
  double value;
  std::optional<std::int32_t> whole;  // nullopt: "Overflow"
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << std::setprecision(17) << c.value;
}

class ToWholeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(ToWholeTest, RoundsHalfToEvenThenTestsTheRange) {
  const WholeCase& c = GetParam();
  Fault fault;
  const std::int16_t whole = toWhole(c.value, fault);
  ASSERT_EQ(static_cast<bool>(fault), !c.whole.has_value()) << c.value;
  if (c.whole) {
    EXPECT_EQ(whole, *c.whole) << c.value;
  } else {
    EXPECT_EQ(fault.error()->number, RunTimeErrorNumber::overflow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ToWholeTest,
    ::testing::Values(WholeCase{0.5, 0}, WholeCase{1.5, 2}, WholeCase{2.5, 2}, WholeCase{-2.5, -2},
                      WholeCase{-0.5, 0}, WholeCase{0.49999999999999994, 0},
                      WholeCase{2.5000000000000004, 3}, WholeCase{32767.4, 32767},
                      WholeCase{32767.5, std::nullopt}, WholeCase{-32768.5, -32768},
                      WholeCase{-32768.50000001, std::nullopt}, WholeCase{1e300, std::nullopt},
                      WholeCase{-1e300, std::nullopt},
                      WholeCase{std::numeric_limits<double>::infinity(), std::nullopt}));

struct LongCase {
  double value;
  std::optional<std::int32_t> whole;
};

void PrintTo(const LongCase& c, std::ostream* os) {
  *os << std::setprecision(17) << c.value;
}

class ToLongWholeTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(ToLongWholeTest, RoundsHalfToEvenThenTestsTheRange) {
  const LongCase& c = GetParam();
  Fault fault;
  const std::int32_t whole = toLongWhole(c.value, fault);
  ASSERT_EQ(static_cast<bool>(fault), !c.whole.has_value()) << c.value;
  if (c.whole) {
    EXPECT_EQ(whole, *c.whole) << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ToLongWholeTest,
                         ::testing::Values(LongCase{2147483647.4, 2147483647},
                                           LongCase{2147483647.5, std::nullopt},
                                           LongCase{-2147483648.5, -2147483648},
                                           LongCase{-2147483649.0, std::nullopt},
                                           LongCase{12662504.0, 12662504}, LongCase{3.5, 4}));

// The caller's rounding mode must not change the result.
TEST(ToWholeRoundingModeTest, IgnoresTheCurrentRoundingMode) {
  Fault fault;
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  const std::int16_t up = toWhole(2.5, fault);
  std::fesetround(FE_DOWNWARD);
  const std::int16_t down = toWhole(-2.5, fault);
  std::fesetround(saved);
  EXPECT_EQ(up, 2);
  EXPECT_EQ(down, -2);
}

}  // namespace
}  // namespace tolbrix::report
