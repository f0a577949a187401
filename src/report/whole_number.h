#pragma once

#include <cstdint>
#include <source_location>

#include "report/run_time_error.h"

namespace tolbrix::report {

// Round to the nearest whole number, halves to even, then test the range on the rounded value;
// out of range is "Overflow" (and 0 is returned).
std::int16_t toWhole(double value, Fault& fault,
                     std::source_location where = std::source_location::current());
std::int32_t toLongWhole(double value, Fault& fault,
                         std::source_location where = std::source_location::current());

}  // namespace tolbrix::report
