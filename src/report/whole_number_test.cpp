/*
 * Checks rounding to a 16-bit whole number at the points where it is easiest to get wrong: ties,
 * the ends of the range, huge values, infinity and NaN. A table pairs each input with its result
 * or with an expected overflow, and a separate test repeats two ties under changed rounding modes.
 */
#include "report/whole_number.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <iomanip>
#include <limits>
#include <optional>

#include "report/fault.h"

namespace tolbrix::report {
namespace {

struct WholeCase {
  double value;
  std::optional<std::int32_t> whole;  // nullopt: "Overflow"
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << "toWhole " << std::setprecision(17) << c.value;
}

class WholeNumberTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberTest, RoundsHalfToEvenThenTestsTheRange) {
  const WholeCase& c = GetParam();
  Fault fault;
  const std::int32_t whole = toWhole(c.value, CallSite{}, fault);
  // Stops on a mismatch, so the else branch never dereferences an error that was not raised.
  ASSERT_EQ(static_cast<bool>(fault), !c.whole.has_value());
  if (c.whole) {
    EXPECT_EQ(whole, *c.whole);
  } else {
    EXPECT_EQ(fault.raised()->error, RunTimeError::overflow);
  }
}

constexpr auto kInfinity = std::numeric_limits<double>::infinity();

// The range is tested after rounding, so its ends differ: 32767.5 ties to the even 32768 and
// overflows, while -32768.5 ties to -32768 and fits. 0.49999999999999994 catches rounding done by
// adding 0.5 and truncating, which would give 1.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, WholeNumberTest,
    ::testing::Values(WholeCase{0.5, 0}, WholeCase{1.5, 2}, WholeCase{2.5, 2}, WholeCase{-2.5, -2},
                      WholeCase{-0.5, 0}, WholeCase{0.49999999999999994, 0},
                      WholeCase{2.5000000000000004, 3}, WholeCase{32767.4, 32767},
                      WholeCase{32767.5, std::nullopt}, WholeCase{-32768.5, -32768},
                      WholeCase{-32768.50000001, std::nullopt}, WholeCase{1e300, std::nullopt},
                      WholeCase{-1e300, std::nullopt}, WholeCase{kInfinity, std::nullopt},
                      WholeCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

// The caller's rounding mode must not change the result.
TEST(WholeNumberRoundingModeTest, IgnoresTheCurrentRoundingMode) {
  Fault fault;
  const int saved = std::fegetround();
  // Each mode pushes its tie away from the even result: following it would give 3 here and -3
  // below.
  std::fesetround(FE_UPWARD);
  const std::int16_t up = toWhole(2.5, CallSite{}, fault);
  std::fesetround(FE_DOWNWARD);
  const std::int16_t down = toWhole(-2.5, CallSite{}, fault);
  // Restored before the checks, so that later code runs in the mode it expects.
  std::fesetround(saved);
  EXPECT_EQ(up, 2);
  EXPECT_EQ(down, -2);
}

}  // namespace
}  // namespace tolbrix::report
