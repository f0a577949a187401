/*
 * Checks countDays and selectWeekday in three ways. A table pins fixed dates to exact counts and
 * weekday names, a walk through the whole 16-bit year range checks that neighbouring days differ
 * by one under both leap rules, and <chrono> gives the weekdays to compare with. The walk takes
 * its month lengths from isLeapYear, which has tests of its own, so a failure there puts the
 * walk's result in doubt too. Dates reach the count through dateOf, and the <chrono> tests get
 * there by way of weekdayOf.
 */
#include "report/day_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "report/date_answer.h"

namespace tolbrix::report {
namespace {

// The calendars' leap years, stated apart from the day count for the tests to step through.
constexpr bool isLeapYear(std::int32_t year, LeapRule rule = LeapRule::own) {
  // A remainder of zero has no sign, so the tests hold below year 0 as well: -400 % 400 is 0, and
  // -400 is a leap year under the Gregorian rule.
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return rule == LeapRule::gregorian && year % 400 == 0;
}

// Turns year, month, day into the month, day, year order of CalendarDate. Each value must fit 16
// bits, as the casts would silently change a larger one.
CalendarDate dateOf(std::int32_t year, std::int32_t month, std::int32_t day) {
  return {static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
          static_cast<std::int16_t>(year)};
}

struct CountCase {
  std::int32_t year, month, day;
  LeapRule rule;
  std::int32_t dayCount;
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CountCase.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.year << '-' << c.month << '-' << c.day
      << (c.rule == LeapRule::gregorian ? " gregorian" : "");
}

class DayCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(DayCountTest, CountsFromTheReferenceSunday) {
  const CountCase& c = GetParam();
  const std::int32_t count = countDays(dateOf(c.year, c.month, c.day), c.rule);
  EXPECT_EQ(count, c.dayCount);
  EXPECT_EQ(dayName.at(static_cast<std::size_t>(selectWeekday(count))), c.name);
}

constexpr LeapRule kOwn = LeapRule::own;
constexpr LeapRule kGregorian = LeapRule::gregorian;

// For 1 March 1901 the March-based year is one past that of the reference day, so the count is 365
// + 0 + 1 - (275 + 30) = 61. 29 February 1901 still belongs to the reference day's own March-based
// year: 337 + 29 - 305 = 61 again.
INSTANTIATE_TEST_SUITE_P(
    Dates, DayCountTest,
    ::testing::Values(
        CountCase{1900, 12, 30, kOwn, 0, "Sunday"}, CountCase{1900, 12, 31, kOwn, 1, "Monday"},
        CountCase{1901, 1, 1, kOwn, 2, "Tuesday"}, CountCase{1901, 2, 28, kOwn, 60, "Thursday"},
        // 29 February of a common year is the day after the 28th.
        CountCase{1901, 2, 29, kOwn, 61, "Friday"}, CountCase{1901, 3, 1, kOwn, 61, "Friday"},
        CountCase{1904, 2, 29, kOwn, 1156, "Monday"},
        CountCase{1990, 12, 25, kOwn, 32867, "Tuesday"},
        CountCase{1990, 12, 25, kGregorian, 32867, "Tuesday"},
        // The year 2000 has no 29 February in the program's calendar: from 1 March on a weekday
        // is one day earlier than the wall calendar's.
        CountCase{2000, 2, 28, kOwn, 36219, "Monday"},
        CountCase{2000, 2, 29, kOwn, 36220, "Tuesday"},
        CountCase{2000, 3, 1, kOwn, 36220, "Tuesday"},
        CountCase{2000, 3, 1, kGregorian, 36221, "Wednesday"},
        CountCase{2001, 1, 1, kOwn, 36526, "Sunday"}, CountCase{2024, 1, 1, kOwn, 44926, "Sunday"},
        CountCase{32767, 1, 1, kOwn, 11273500, "Sunday"},
        CountCase{32767, 12, 31, kOwn, 11273864, "Sunday"},
        // Before the reference day: the weekday the calendar gives, counted back.
        CountCase{1900, 12, 29, kOwn, -1, "Saturday"},
        CountCase{1900, 12, 1, kOwn, -29, "Saturday"},
        CountCase{1900, 3, 1, kOwn, -304, "Thursday"},
        CountCase{1900, 2, 29, kOwn, -304, "Thursday"}, CountCase{1900, 1, 1, kOwn, -363, "Monday"},
        CountCase{1899, 12, 31, kOwn, -364, "Sunday"},
        CountCase{1899, 12, 30, kOwn, -365, "Saturday"},
        CountCase{1899, 1, 1, kOwn, -728, "Sunday"},
        CountCase{1899, 2, 29, kOwn, -669, "Wednesday"},
        CountCase{1896, 2, 29, kOwn, -1765, "Saturday"},
        CountCase{1776, 7, 4, kOwn, -45468, "Thursday"},
        CountCase{1600, 2, 29, kOwn, -109876, "Wednesday"},
        CountCase{1, 1, 1, kOwn, -693954, "Friday"}, CountCase{0, 1, 1, kOwn, -694319, "Thursday"},
        CountCase{-1, 12, 31, kOwn, -694320, "Wednesday"},
        CountCase{-1, 1, 1, kOwn, -694684, "Wednesday"},
        CountCase{-32767, 1, 1, kOwn, -12662138, "Monday"},
        CountCase{-32768, 1, 1, kOwn, -12662504, "Saturday"}));

TEST(LeapYearTest, EveryFourthButNotEveryHundredthYear) {
  // None of these is a multiple of 100, so the two rules cannot differ on them.
  for (const std::int32_t leap : {4, -4, 1896, 1904, 2004, 32764, -32768}) {
    EXPECT_TRUE(isLeapYear(leap)) << leap;
    EXPECT_TRUE(isLeapYear(leap, LeapRule::gregorian)) << leap;
  }
  for (const std::int32_t common : {0, -100, 1600, 1900, 2000, 2400, 1, -1, 32767}) {
    EXPECT_FALSE(isLeapYear(common)) << common;
  }
}

TEST(LeapYearTest, TheGregorianRuleTakesEveryFourHundredthYearBack) {
  // 0, 1600, 2000 and 2400 are common years in the test above; only the rule passed in makes them
  // leap years here.
  for (const std::int32_t leap : {0, -400, 1600, 2000, 2400, -32400}) {
    EXPECT_TRUE(isLeapYear(leap, LeapRule::gregorian)) << leap;
  }
  for (const std::int32_t common : {-100, 1700, 1900, 2100, 1, -1}) {
    EXPECT_FALSE(isLeapYear(common, LeapRule::gregorian)) << common;
  }
}

struct RuleCase {
  const char* name;
  LeapRule rule;
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

// February comes from the leap rule, never from monthLength, which is indexed by the month itself,
// 1 to 12.
std::int32_t lengthInYear(std::int32_t year, std::int32_t month, LeapRule rule) {
  if (month == 2) return isLeapYear(year, rule) ? 29 : 28;
  return monthLength[static_cast<std::size_t>(month)];
}

class WeekdayPropertyTest : public ::testing::TestWithParam<RuleCase> {};

// Every day of every year a date can name is counted one more than the day before, across months
// and years, and names the weekday after it; 29 February of a common year counts as 1 March.
TEST_P(WeekdayPropertyTest, EachDayCountsOneMoreThanTheDayBefore) {
  const LeapRule rule = GetParam().rule;
  // Seeded from countDays itself, so the first day passes by construction. The walk proves the
  // steps only; the table above fixes where the count stands.
  std::int32_t previous = countDays(dateOf(-32768, 1, 1), rule) - 1;
  // The year is wider than 16 bits so that it can reach 32768 and end the loop.
  for (std::int32_t year = -32768; year <= 32767; ++year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      const std::int32_t days = lengthInYear(year, month, rule);
      for (std::int32_t day = 1; day <= days; ++day) {
        const std::int32_t count = countDays(dateOf(year, month, day), rule);
        // ASSERT ends the walk at the first bad day; one wrong offset could otherwise report
        // millions.
        ASSERT_EQ(count, previous + 1) << year << "-" << month << "-" << day;
        // The remainder takes Saturday, 6, back to Sunday, 0.
        ASSERT_EQ(selectWeekday(count), (selectWeekday(previous) + 1) % 7) << count;
        previous = count;
      }
      // The loop stops at the 28th in a common year, so the 29th is checked apart and leaves
      // `previous` alone.
      if (month == 2 && days == 28) {
        ASSERT_EQ(countDays(dateOf(year, 2, 29), rule), countDays(dateOf(year, 3, 1), rule))
            << year;
      }
    }
  }
}

// The names replace the default index in the test names, so they must be unique and free of spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Rules, WeekdayPropertyTest,
                         ::testing::Values(RuleCase{"Own", LeapRule::own},
                                           RuleCase{"Gregorian", LeapRule::gregorian}),
                         [](const auto& param) { return std::string(param.param.name); });

using namespace std::chrono;

int yearOf(const year_month_day& ymd) {
  return static_cast<int>(ymd.year());
}
// A <chrono> month or day converts explicitly to unsigned only, hence the second cast to int.
int monthOf(const year_month_day& ymd) {
  return static_cast<int>(static_cast<unsigned>(ymd.month()));
}
int dayOf(const year_month_day& ymd) {
  return static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::int16_t weekdayOf(const year_month_day& ymd, LeapRule rule) {
  return selectWeekday(countDays(dateOf(yearOf(ymd), monthOf(ymd), dayOf(ymd)), rule));
}

// With the Gregorian rule every day names the weekday <chrono> gives it, over six thousand years
// on either side of the year 0.
TEST(GregorianWeekdayTest, MatchesChronoForEveryDay) {
  const sys_days first = year{-6000} / January / 1;
  const sys_days last = year{6000} / December / 31;
  // Steps in sys_days, a plain count of days, since year_month_day has no addition of days.
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    // c_encoding also runs from 0 for Sunday to 6 for Saturday, so the two numbers compare
    // directly.
    ASSERT_EQ(static_cast<unsigned>(weekdayOf(ymd, LeapRule::gregorian)), weekday{d}.c_encoding())
        << yearOf(ymd) << "-" << monthOf(ymd) << "-" << dayOf(ymd);
  }
}

// Where the two calendars agree, the program's own weekday is the Gregorian one.
TEST(OwnWeekdayTest, MatchesTheGregorianCalendarFrom1600To2000) {
  // Both ends sit beside a 29 February that only the Gregorian rule has. One day earlier than this
  // start, the program's weekday is one ahead of <chrono>'s; from 1 March 2000 it is one behind.
  const sys_days first = year{1600} / March / 1;
  const sys_days last = year{2000} / February / 28;
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    ASSERT_EQ(static_cast<unsigned>(weekdayOf(ymd, LeapRule::own)), weekday{d}.c_encoding())
        << yearOf(ymd) << "-" << monthOf(ymd) << "-" << dayOf(ymd);
  }
}

}  // namespace
}  // namespace tolbrix::report
