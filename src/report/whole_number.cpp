#include "report/whole_number.h"

#include <cmath>
#include <limits>

#include "report/run_time_error.h"

namespace tolbrix::report {
namespace {

template <typename Whole>
Whole roundToWhole(double value, const std::source_location& where) {
  // Halves to even regardless of the caller's rounding mode.
  const double rounded = value - std::remainder(value, 1.0);
  constexpr auto least = static_cast<double>(std::numeric_limits<Whole>::min());
  constexpr auto most = static_cast<double>(std::numeric_limits<Whole>::max());
  if (!(rounded >= least && rounded <= most)) raise(RunTimeErrorNumber::overflow, where);
  return static_cast<Whole>(rounded);
}

}  // namespace

std::int16_t toWhole(double value, std::source_location where) {
  return roundToWhole<std::int16_t>(value, where);
}

std::int32_t toLongWhole(double value, std::source_location where) {
  return roundToWhole<std::int32_t>(value, where);
}

}  // namespace tolbrix::report
