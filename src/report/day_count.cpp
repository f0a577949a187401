#include "report/day_count.h"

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

// Every value is a whole number below 2^24, so single precision holds each sum exactly.
void add(float& count, double days) {
  count = static_cast<float>(count + days);
}

void addMonths(ProgramState& s, std::int32_t first, std::int32_t last) {
  for (std::int32_t i = first; i <= last; ++i) add(s.dayCount, s.lengthOfMonth(i));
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

void countDaysForward(ProgramState& s, Fault& fault) {
  s.dayCount = 0;
  const std::int16_t yearsBetween =
      toWhole(static_cast<double>(s.year) - s.refYear - 1, site::kYearsBetween, fault);
  if (yearsBetween < 0) {
    // The reference year itself, from the reference day on.
    addMonths(s, toWhole(s.refMonth, site::kReferenceMonthInReferenceYear, fault), s.month);
    add(s.dayCount, -static_cast<double>(s.refDay) - s.lengthOfMonth(s.month) + s.day);
    return;
  }
  if (yearsBetween != 0) {
    const std::int16_t first = toWhole(s.refYear + 1, site::kYearAfterReference, fault);
    add(s.dayCount, daysOfYears(first, s.year - 1, s.leapRule));
  }
  setFebruary(s, toLongWhole(s.refYear, site::kReferenceYearForward, fault));
  addMonths(s, toWhole(s.refMonth, site::kReferenceMonthForward, fault), 12);
  add(s.dayCount, -static_cast<double>(s.refDay));
  setFebruary(s, s.year);
  addMonths(s, 1, s.month);
  add(s.dayCount, -static_cast<double>(s.lengthOfMonth(s.month)) + s.day);
}

void countDaysBack(ProgramState& s, Fault& fault) {
  s.dayCount = 0;
  const std::int16_t last = toWhole(s.refYear - 1, site::kYearBeforeReference, fault);
  add(s.dayCount, daysOfYears(s.year + 1, last, s.leapRule));
  setFebruary(s, toLongWhole(s.refYear, site::kReferenceYearBack, fault));
  if (s.refMonth != 1) addMonths(s, 1, toWhole(s.refMonth - 1, site::kMonthBeforeReference, fault));
  add(s.dayCount, s.refDay);
  setFebruary(s, s.year);
  if (s.month != 12) addMonths(s, s.month + 1, 12);
  add(s.dayCount, static_cast<double>(s.lengthOfMonth(s.month)) - s.day);
}

void countDaysBackInReferenceYear(ProgramState& s, Fault& fault) {
  s.dayCount = 0;
  setFebruary(s, toLongWhole(s.refYear, site::kReferenceYearWithin, fault));
  addMonths(s, s.month, toWhole(s.refMonth - 1, site::kMonthBeforeReferenceWithin, fault));
  add(s.dayCount, static_cast<double>(s.refDay) - s.day);
}

std::int16_t selectWeekday(const ProgramState& s, Fault& fault) {
  const std::int32_t r = toLongWhole(s.dayCount, site::kWeekday, fault) % 7;
  return static_cast<std::int16_t>(s.countsBack ? 7 - r : r);
}

}  // namespace tolbrix::report
