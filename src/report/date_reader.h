#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "report/calendar.h"
#include "report/fault.h"

namespace tolbrix::report {

// The shortest and the longest date argument that is read at all: every other is a bad date.
inline constexpr std::size_t kShortestDateArgument = 8;
inline constexpr std::size_t kLongestDateArgument = 10;

// Reads `dateArgument` as month, day and year separated by "/" or "-": the date, or nothing for a
// bad date. Checks only the length, the month and the day against `monthLength`. A run-time error
// while reading a number goes into `fault`.
std::optional<CalendarDate> readDateArgument(std::string_view dateArgument, Fault& fault);

// The same by the general rules alone, step by step. readDateArgument finds both kinds of
// separator in one look at the text and reads a field of plain digits at once, which is all a
// plain date needs; tests hold the two to the same outcome.
std::optional<CalendarDate> readDateArgumentByTheRules(std::string_view dateArgument, Fault& fault);

}  // namespace tolbrix::report
