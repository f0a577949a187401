#pragma once

#include <cstdint>

#include "report/program_state.h"
#include "report/run_time_error.h"

// The program's own calendar: `monthLength` months, a leap year every fourth year but not every
// hundredth (no 400-year exception), signed years with a year 0; counted from Sunday
// 30 December 1900.
namespace tolbrix::report {

bool isLeapYear(std::int32_t year);

// Leap years Y with after < Y <= through, in closed form.
std::int32_t leapYearsBetween(std::int32_t after, std::int32_t through);

// Days of the whole years first..last (none when last < first), in closed form.
std::int32_t daysOfYears(std::int32_t first, std::int32_t last);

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
