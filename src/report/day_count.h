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

namespace detail {

// Days before each month in a year counted from March, so that a leap day is the last of its
// year and 29 February of a common year is the day after the 28th.
inline constexpr std::array<std::uint32_t, 13> kDaysBeforeFromMarch{0,   306, 337, 0,   31,  61, 92,
                                                                    122, 153, 184, 214, 245, 275};

// Whole 400-year cycles, after which both calendars repeat, that lift the earliest year a date
// can name above 0: every division is then on numbers that are not negative, where it is exact
// and cheap.
inline constexpr std::int32_t kYearsAdded = 400 * 82;
static_assert(-32768 - 1 + kYearsAdded >= 0);

// Days from an epoch long before any year a date can name, up to the date.
constexpr std::uint32_t dayNumber(const CalendarDate& date, LeapRule rule) {
  const auto year = static_cast<std::uint32_t>(date.year + kYearsAdded - (date.month < 3 ? 1 : 0));
  const std::uint32_t leapDays =
      year / 4 - year / 100 + (rule == LeapRule::gregorian ? year / 400 : 0);
  return 365 * year + leapDays + kDaysBeforeFromMarch[static_cast<std::size_t>(date.month)] +
         static_cast<std::uint32_t>(date.day);
}

// Whole weeks that lift every day count a date can have above 0, for the same reason.
inline constexpr std::int32_t kDaysAdded = 7 * 2'000'000;

}  // namespace detail

// Days from Sunday 30 December 1900 to an accepted date, negative before it. Every year a date can
// name stays far within 32 bits, so no accepted date makes the count fail.
constexpr std::int32_t countDays(const CalendarDate& date, LeapRule rule) {
  return static_cast<std::int32_t>(detail::dayNumber(date, rule) -
                                   detail::dayNumber({12, 30, 1900}, rule));
}

static_assert(countDays({1, 1, -32768}, LeapRule::own) + detail::kDaysAdded >= 0);
static_assert(countDays({1, 1, -32768}, LeapRule::gregorian) + detail::kDaysAdded >= 0);

// The weekday of a day count, 0 for Sunday to 6 for Saturday.
constexpr std::int16_t selectWeekday(std::int32_t dayCount) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(dayCount + detail::kDaysAdded) % 7);
}

}  // namespace tolbrix::report
