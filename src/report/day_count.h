#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "report/date_answer.h"
#include "report/fault.h"
#include "report/program_state.h"

// The day count: `monthLength` months and signed years with a year 0, counted from Sunday
// 30 December 1900. The program's own calendar has a leap year every fourth year but not every
// hundredth, with no 400-year exception; the Gregorian rule adds that exception back.
namespace tolbrix::report {

bool isLeapYear(std::int32_t year, LeapRule rule = LeapRule::own);

// Days of the whole years first..last (none when last < first), in closed form.
std::int32_t daysOfYears(std::int32_t first, std::int32_t last, LeapRule rule = LeapRule::own);

// Sets the reference date and `countsBack`, then counts `dayCount` in the direction it says. No
// accepted date makes a conversion fail; should one, the error goes into `fault`.
void countDays(ProgramState& state, Fault& fault);
void countDaysForward(ProgramState& state, Fault& fault);
void countDaysBack(ProgramState& state, Fault& fault);
// The dates of the reference year before the reference day, counted back to it.
void countDaysBackInReferenceYear(ProgramState& state, Fault& fault);

// Index into `dayName`: 0 to 6 after a forward count, 1 to 7 after a backward one.
std::int16_t selectWeekday(const ProgramState& state, Fault& fault);

namespace closed {

constexpr std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Days before each month in a year counted from March, so that a leap day is the last of its
// year and 29 February of a common year is the day after the 28th.
inline constexpr std::array<std::int32_t, 13> kDaysBeforeFromMarch{0,   306, 337, 0,   31,  61, 92,
                                                                   122, 153, 184, 214, 245, 275};

// Days from an epoch long before any year the program reads, up to the date.
constexpr std::int32_t dayNumber(const CalendarDate& date, LeapRule rule) {
  const std::int32_t year = date.year - (date.month < 3 ? 1 : 0);
  const std::int32_t leapDays = floorDiv(year, 4) - floorDiv(year, 100) +
                                (rule == LeapRule::gregorian ? floorDiv(year, 400) : 0);
  return 365 * year + leapDays + kDaysBeforeFromMarch[static_cast<std::size_t>(date.month)] +
         date.day;
}

}  // namespace closed

// Days from Sunday 30 December 1900 to an accepted date, negative before it. Every year a date can
// name stays far within 32 bits.
constexpr std::int32_t countDays(const CalendarDate& date, LeapRule rule) {
  return closed::dayNumber(date, rule) - closed::dayNumber({12, 30, 1900}, rule);
}

// The weekday of a day count, 0 for Sunday to 6 for Saturday.
constexpr std::int16_t selectWeekday(std::int32_t dayCount) {
  return static_cast<std::int16_t>(dayCount - 7 * closed::floorDiv(dayCount, 7));
}

}  // namespace tolbrix::report
