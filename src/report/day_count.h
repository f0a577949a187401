#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "report/calendar.h"

// The day count: signed years with a year 0, counted from Sunday 30 December 1900. The program's
// own calendar has a leap year every fourth year but not every hundredth, with no 400-year
// exception; the Gregorian rule adds that exception back. Inline, as the line filter counts the
// days of nearly every line.
namespace tolbrix::report {

constexpr bool isLeapYear(std::int32_t year, LeapRule rule = LeapRule::own) {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return rule == LeapRule::gregorian && year % 400 == 0;
}

namespace detail {

constexpr std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Days before each month in a year counted from March, so that a leap day is the last of its
// year and 29 February of a common year is the day after the 28th.
inline constexpr std::array<std::int32_t, 13> kDaysBeforeFromMarch{0,   306, 337, 0,   31,  61, 92,
                                                                   122, 153, 184, 214, 245, 275};

// Days from an epoch long before any year a date can name, up to the date.
constexpr std::int32_t dayNumber(const CalendarDate& date, LeapRule rule) {
  const std::int32_t year = date.year - (date.month < 3 ? 1 : 0);
  const std::int32_t leapDays = floorDiv(year, 4) - floorDiv(year, 100) +
                                (rule == LeapRule::gregorian ? floorDiv(year, 400) : 0);
  return 365 * year + leapDays + kDaysBeforeFromMarch[static_cast<std::size_t>(date.month)] +
         date.day;
}

}  // namespace detail

// Days from Sunday 30 December 1900 to an accepted date, negative before it. Every year a date can
// name stays far within 32 bits, so no accepted date makes the count fail.
constexpr std::int32_t countDays(const CalendarDate& date, LeapRule rule) {
  return detail::dayNumber(date, rule) - detail::dayNumber({12, 30, 1900}, rule);
}

// The weekday of a day count, 0 for Sunday to 6 for Saturday.
constexpr std::int16_t selectWeekday(std::int32_t dayCount) {
  return static_cast<std::int16_t>(dayCount - 7 * detail::floorDiv(dayCount, 7));
}

}  // namespace tolbrix::report
