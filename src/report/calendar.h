#pragma once

#include <array>
#include <cstdint>

namespace tolbrix::report {

// Which years have a 29 February in the day count.
enum class LeapRule {
  own,        // every fourth year but not every hundredth: the program's calendar
  gregorian,  // and every four-hundredth after all: the wall calendar's
};

// A date as it was read: the numbers of the argument's three fields.
struct CalendarDate {
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  friend constexpr bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The months' lengths a date is checked against: February has 29 days whatever the year, and the
// day count takes 29 February of a common year for the day after the 28th. Entry 0 is no month.
inline constexpr std::array<std::int16_t, 13> monthLength{0,  31, 29, 31, 30, 31, 30,
                                                          31, 31, 30, 31, 30, 31};

// Whether the date names a day of the month table: the checks the reader makes of a date read.
constexpr bool isAcceptedDate(const CalendarDate& date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= monthLength[static_cast<std::size_t>(date.month)];
}

}  // namespace tolbrix::report
