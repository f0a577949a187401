#include "report/whole_number.h"

#include <limits>

namespace tolbrix::report {
namespace {

// Far beyond the range, and still exact as a 64-bit whole number.
constexpr double kFar = 0x1p40;

// Nearest whole number, halves to even, whatever the rounding mode; |value| < kFar.
std::int64_t roundHalfToEven(double value) {
  const auto truncated = static_cast<std::int64_t>(value);
  const double fraction = value - static_cast<double>(truncated);  // exact
  const bool odd = (truncated & 1) != 0;
  if (fraction > 0.5 || (fraction == 0.5 && odd)) return truncated + 1;
  if (fraction < -0.5 || (fraction == -0.5 && odd)) return truncated - 1;
  return truncated;
}

template <typename Whole>
Whole roundToWhole(double value, CallSite site, Fault& fault) {
  // NaN and the far values fail the first test.
  if (value > -kFar && value < kFar) {
    const std::int64_t rounded = roundHalfToEven(value);
    if (rounded >= std::numeric_limits<Whole>::min() &&
        rounded <= std::numeric_limits<Whole>::max()) {
      return static_cast<Whole>(rounded);
    }
  }
  fault.raise(RunTimeError::overflow, site);
  return 0;
}

}  // namespace

std::int16_t toWhole(double value, CallSite site, Fault& fault) {
  // Nearly every field is whole and in range already: nothing to round.
  if (value >= -32768.0 && value <= 32767.0) {
    const auto whole = static_cast<std::int16_t>(value);
    if (static_cast<double>(whole) == value) return whole;
  }
  // Past the halves at either end, rounding cannot bring it back into the range.
  if (value < -32768.5 || value >= 32767.5) {
    fault.raise(RunTimeError::overflow, site);
    return 0;
  }
  return roundToWhole<std::int16_t>(value, site, fault);
}

}  // namespace tolbrix::report
