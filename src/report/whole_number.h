#pragma once

#include <cstdint>
#include <source_location>

namespace tolbrix::report {

// Round to the nearest whole number, halves to even, then test the range on the rounded value;
// out of range is "Overflow".
std::int16_t toWhole(double value, std::source_location where = std::source_location::current());
std::int32_t toLongWhole(double value,
                         std::source_location where = std::source_location::current());

}  // namespace tolbrix::report
