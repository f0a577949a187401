#pragma once

#include <cstdint>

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

}  // namespace tolbrix::report
