#pragma once

#include <cstdint>

#include "report/fault.h"

namespace tolbrix::report {

// Round to the nearest whole number, halves to even, then test the range on the rounded value;
// out of range is "Overflow" at `site` (and 0 is returned).
std::int16_t toWhole(double value, CallSite site, Fault& fault);

}  // namespace tolbrix::report
