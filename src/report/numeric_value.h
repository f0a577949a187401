#pragma once

#include <string_view>

#include "report/fault.h"

namespace tolbrix::report {

// The value of the longest number at the start of `text`; whatever follows is ignored and a text
// that does not start with a number reads 0. Decimal numbers may hold blanks anywhere and an "E"
// or "D" exponent; "&H" and "&O" (or a bare "&") start hexadecimal and octal numbers. A trailing
// "%" or "&" type mark that the number does not fit is "Type mismatch"; a decimal beyond the
// double range is "Overflow"; both are raised at `site`. After an error the value is 0.
double numericValue(std::string_view text, CallSite site, Fault& fault);

}  // namespace tolbrix::report
