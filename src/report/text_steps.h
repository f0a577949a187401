#pragma once

#include <cstdint>
#include <string_view>

#include "report/fault.h"

// Text steps with positions counted from 1; a negative count or a start below 1 is
// "Illegal function call", raised into `fault` at `site`.
namespace tolbrix::report {

// Position of the first `ch` at `start` or later, 0 when there is none.
std::int16_t findFrom(std::int16_t start, std::string_view text, char ch, CallSite site,
                      Fault& fault);

// At most `count` characters from position `start` on.
std::string_view midText(std::string_view text, std::int16_t start, std::int16_t count,
                         CallSite site, Fault& fault);

// The last `count` characters, the whole text when `count` reaches its length.
std::string_view rightText(std::string_view text, std::int16_t count, CallSite site, Fault& fault);

}  // namespace tolbrix::report
