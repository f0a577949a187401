#include "report/day_count.h"

#include <array>

#include "report/call_sites.h"
#include "report/whole_number.h"

namespace tolbrix::report {
namespace {

constexpr std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Leap years Y with after < Y <= through.
std::int32_t leapYearsBetween(std::int32_t after, std::int32_t through, LeapRule rule) {
  const auto multiples = [&](std::int32_t k) { return floorDiv(through, k) - floorDiv(after, k); };
  const std::int32_t exceptions = rule == LeapRule::gregorian ? multiples(400) : 0;
  return multiples(4) - multiples(100) + exceptions;
}

void setFebruary(ProgramState& s, std::int32_t year) {
  s.monthLength[2] = isLeapYear(year, s.leapRule) ? 29.0F : 28.0F;
}

// The days of the months before each month as the table is filled, February counted as 28.
constexpr std::array<std::int32_t, 14> kDaysBefore{0,   0,   31,  59,  90,  120, 151,
                                                   181, 212, 243, 273, 304, 334, 365};

std::int32_t whole(float value) {
  return static_cast<std::int32_t>(value);
}

// The lengths of months first..last in the table as it stands. It differs from the one filled at
// start only in February, so the sum is taken in one step rather than a month at a time.
std::int32_t monthsDays(const ProgramState& s, std::int32_t first, std::int32_t last) {
  if (last < first) return 0;
  const auto before = [&s](std::int32_t month) {
    const std::int32_t february = month > 2 ? whole(s.lengthOfMonth(2)) - 28 : 0;
    return kDaysBefore[static_cast<std::size_t>(month)] + february;
  };
  return before(last + 1) - before(first);
}

}  // namespace

bool isLeapYear(std::int32_t year, LeapRule rule) {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return rule == LeapRule::gregorian && year % 400 == 0;
}

std::int32_t daysOfYears(std::int32_t first, std::int32_t last, LeapRule rule) {
  if (last < first) return 0;
  return 365 * (last - first + 1) + leapYearsBetween(first - 1, last, rule);
}

void countDays(ProgramState& s, Fault& fault) {
  s.refYear = 1900;
  s.refMonth = 12;
  s.refDay = 30;
  const bool beforeReferenceDay =
      static_cast<float>(s.month) < s.refMonth || static_cast<float>(s.day) < s.refDay;
  if (static_cast<float>(s.year) < s.refYear) {
    s.countsBack = true;
    countDaysBack(s, fault);
  } else if (static_cast<float>(s.year) == s.refYear && beforeReferenceDay) {
    // Counted forward, these dates would come out negative and name no weekday; counted back
    // within the year they get the one the calendar gives (1 January 1900 is a Monday).
    s.countsBack = true;
    countDaysBackInReferenceYear(s, fault);
  } else {
    s.countsBack = false;
    countDaysForward(s, fault);
  }
}

// Every portion of a count is a whole number below 2^24, exact in the single-precision
// dayCount, so the portions are added as whole numbers and the sum stored once.
void countDaysForward(ProgramState& s, Fault& fault) {
  const std::int16_t yearsBetween =
      toWhole(static_cast<double>(s.year) - s.refYear - 1, site::kYearsBetween, fault);
  if (yearsBetween < 0) {
    // The reference year itself, from the reference day on.
    const std::int16_t first = toWhole(s.refMonth, site::kReferenceMonthInReferenceYear, fault);
    s.dayCount = static_cast<float>(monthsDays(s, first, s.month) - whole(s.refDay) -
                                    whole(s.lengthOfMonth(s.month)) + s.day);
    return;
  }
  std::int32_t count = 0;
  if (yearsBetween != 0) {
    const std::int16_t first = toWhole(s.refYear + 1, site::kYearAfterReference, fault);
    count += daysOfYears(first, s.year - 1, s.leapRule);
  }
  setFebruary(s, toLongWhole(s.refYear, site::kReferenceYearForward, fault));
  count += monthsDays(s, toWhole(s.refMonth, site::kReferenceMonthForward, fault), 12);
  count -= whole(s.refDay);
  setFebruary(s, s.year);
  count += monthsDays(s, 1, s.month) - whole(s.lengthOfMonth(s.month)) + s.day;
  s.dayCount = static_cast<float>(count);
}

void countDaysBack(ProgramState& s, Fault& fault) {
  const std::int16_t last = toWhole(s.refYear - 1, site::kYearBeforeReference, fault);
  std::int32_t count = daysOfYears(s.year + 1, last, s.leapRule);
  setFebruary(s, toLongWhole(s.refYear, site::kReferenceYearBack, fault));
  if (s.refMonth != 1) {
    count += monthsDays(s, 1, toWhole(s.refMonth - 1, site::kMonthBeforeReference, fault));
  }
  count += whole(s.refDay);
  setFebruary(s, s.year);
  if (s.month != 12) count += monthsDays(s, s.month + 1, 12);
  count += whole(s.lengthOfMonth(s.month)) - s.day;
  s.dayCount = static_cast<float>(count);
}

void countDaysBackInReferenceYear(ProgramState& s, Fault& fault) {
  setFebruary(s, toLongWhole(s.refYear, site::kReferenceYearWithin, fault));
  const std::int16_t last = toWhole(s.refMonth - 1, site::kMonthBeforeReferenceWithin, fault);
  s.dayCount = static_cast<float>(monthsDays(s, s.month, last) + whole(s.refDay) - s.day);
}

std::int16_t selectWeekday(const ProgramState& s, Fault& fault) {
  const std::int32_t r = toLongWhole(s.dayCount, site::kWeekday, fault) % 7;
  return static_cast<std::int16_t>(s.countsBack ? 7 - r : r);
}

}  // namespace tolbrix::report
