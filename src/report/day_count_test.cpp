#include "report/day_count.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iostream>
#include <string>

#include "report/date_report.h"
#include "report/fault.h"

namespace tolbrix::report {
namespace {

ProgramState counted(std::int32_t year, std::int32_t month, std::int32_t day,
                     LeapRule rule = LeapRule::own) {
  ProgramState state;
  fillTables(state);
  state.leapRule = rule;
  state.year = static_cast<std::int16_t>(year);
  state.month = static_cast<std::int16_t>(month);
  state.day = static_cast<std::int16_t>(day);
  Fault fault;
  countDays(state, fault);
  EXPECT_FALSE(fault) << year << "-" << month << "-" << day;
  return state;
}

std::int16_t weekdayIndex(const ProgramState& state) {
  Fault fault;
  const std::int16_t index = selectWeekday(state, fault);
  EXPECT_FALSE(fault);
  return index;
}

std::string_view weekdayName(const ProgramState& state) {
  return state.dayName.at(static_cast<std::size_t>(weekdayIndex(state)));
}

struct CountCase {
  std::int32_t year, month, day;
  bool back;
  float dayCount;
  std::int16_t index;
  const char* name;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.year << '-' << c.month << '-' << c.day;
}

class DayCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(DayCountTest, CountsFromTheReferenceSunday) {
  const CountCase& c = GetParam();
  const ProgramState state = counted(c.year, c.month, c.day);
  EXPECT_EQ(state.countsBack, c.back);
  EXPECT_EQ(state.dayCount, c.dayCount);
  EXPECT_EQ(weekdayIndex(state), c.index);
  EXPECT_EQ(weekdayName(state), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DayCountTest,
    ::testing::Values(CountCase{1900, 12, 30, false, 0, 0, "Sunday"},
                      CountCase{1900, 12, 31, false, 1, 1, "Monday"},
                      CountCase{1901, 1, 1, false, 2, 2, "Tuesday"},
                      CountCase{1901, 2, 28, false, 60, 4, "Thursday"},
                      CountCase{1901, 2, 29, false, 61, 5, "Friday"},
                      CountCase{1901, 3, 1, false, 61, 5, "Friday"},
                      CountCase{1904, 2, 29, false, 1156, 1, "Monday"},
                      CountCase{1990, 12, 25, false, 32867, 2, "Tuesday"},
                      CountCase{2000, 2, 28, false, 36219, 1, "Monday"},
                      CountCase{2000, 2, 29, false, 36220, 2, "Tuesday"},
                      CountCase{2000, 3, 1, false, 36220, 2, "Tuesday"},
                      CountCase{2001, 1, 1, false, 36526, 0, "Sunday"},
                      CountCase{2024, 1, 1, false, 44926, 0, "Sunday"},
                      CountCase{32767, 1, 1, false, 11273500, 0, "Sunday"},
                      CountCase{1899, 12, 31, true, 364, 7, "Sunday"},
                      CountCase{1899, 12, 30, true, 365, 6, "Saturday"},
                      CountCase{1899, 1, 1, true, 728, 7, "Sunday"},
                      CountCase{1899, 2, 29, true, 669, 3, "Wednesday"},
                      CountCase{1896, 2, 29, true, 1765, 6, "Saturday"},
                      CountCase{1776, 7, 4, true, 45468, 4, "Thursday"},
                      CountCase{1600, 2, 29, true, 109876, 3, "Wednesday"},
                      CountCase{1, 1, 1, true, 693954, 5, "Friday"},
                      CountCase{0, 1, 1, true, 694319, 4, "Thursday"},
                      CountCase{-1, 12, 31, true, 694320, 3, "Wednesday"},
                      CountCase{-32768, 1, 1, true, 12662504, 6, "Saturday"},
                      // 1900 before 30 December: counted back to the reference day within the year.
                      CountCase{1900, 1, 1, true, 363, 1, "Monday"},
                      CountCase{1900, 2, 29, true, 304, 4, "Thursday"},
                      CountCase{1900, 3, 1, true, 304, 4, "Thursday"},
                      CountCase{1900, 12, 1, true, 29, 6, "Saturday"},
                      CountCase{1900, 12, 29, true, 1, 6, "Saturday"}));

TEST(LeapYearTest, EveryFourthButNotEveryHundredthYear) {
  for (const std::int32_t leap : {4, -4, 1896, 1904, 2004, 32764, -32768}) {
    EXPECT_TRUE(isLeapYear(leap)) << leap;
    EXPECT_TRUE(isLeapYear(leap, LeapRule::gregorian)) << leap;
  }
  for (const std::int32_t common : {0, -100, 1600, 1900, 2000, 2400, 1, -1, 32767}) {
    EXPECT_FALSE(isLeapYear(common)) << common;
  }
}

TEST(LeapYearTest, TheGregorianRuleTakesEveryFourHundredthYearBack) {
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

class DaysOfYearsTest : public ::testing::TestWithParam<RuleCase> {};

// The closed form of the whole years must equal adding them one at a time, for every year a
// count can reach, forward (1901 to year - 1) and back (year + 1 to 1899).
TEST_P(DaysOfYearsTest, EqualsTheYearByYearSumForEveryYear) {
  const LeapRule rule = GetParam().rule;
  std::int32_t forward = 0;
  for (std::int32_t year = 1901; year <= 32767; ++year) {
    ASSERT_EQ(daysOfYears(1901, year - 1, rule), forward) << year;
    forward += isLeapYear(year, rule) ? 366 : 365;
  }
  std::int32_t back = 0;
  for (std::int32_t year = 1899; year >= -32768; --year) {
    ASSERT_EQ(daysOfYears(year + 1, 1899, rule), back) << year;
    back += isLeapYear(year, rule) ? 366 : 365;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, DaysOfYearsTest,
                         ::testing::Values(RuleCase{"Own", LeapRule::own},
                                           RuleCase{"Gregorian", LeapRule::gregorian}),
                         [](const auto& param) { return std::string(param.param.name); });

std::int32_t weekdayNumber(const ProgramState& state) {
  return weekdayIndex(state) % 7;
}

std::int32_t lengthInYear(std::int32_t year, std::int32_t month) {
  if (month == 2) return isLeapYear(year) ? 29 : 28;
  ProgramState state;
  fillTables(state);
  return static_cast<std::int32_t>(state.lengthOfMonth(month));
}

// Every day of every year names the weekday after the one before; 29 February of a common year
// names the same day as 1 March.
TEST(WeekdayPropertyTest, AdvancesByOneEachDayAcrossTheCalendar) {
  std::int32_t previous = -1;
  for (std::int32_t year = -32768; year <= 32767; ++year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      const std::int32_t days = lengthInYear(year, month);
      for (std::int32_t day = 1; day <= days; ++day) {
        const ProgramState state = counted(year, month, day);
        const std::int32_t weekday = weekdayNumber(state);
        if (previous >= 0) {
          ASSERT_EQ(weekday, (previous + 1) % 7) << year << "-" << month << "-" << day;
        }
        ASSERT_LT(state.dayCount, 16777216.0F);
        previous = weekday;
      }
      if (month == 2 && days == 28) {
        ASSERT_EQ(weekdayNumber(counted(year, 2, 29)), weekdayNumber(counted(year, 3, 1))) << year;
      }
    }
  }
}

using namespace std::chrono;

int yearOf(const year_month_day& ymd) {
  return static_cast<int>(ymd.year());
}
int monthOf(const year_month_day& ymd) {
  return static_cast<int>(static_cast<unsigned>(ymd.month()));
}
int dayOf(const year_month_day& ymd) {
  return static_cast<int>(static_cast<unsigned>(ymd.day()));
}

// With the Gregorian rule every day names the weekday <chrono> gives it, and 29 February of a
// common year the weekday of 1 March, over six thousand years on either side of the year 0.
TEST(GregorianWeekdayTest, MatchesChronoForEveryDay) {
  const sys_days first = year{-6000} / January / 1;
  const sys_days last = year{6000} / December / 31;
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    const ProgramState state = counted(yearOf(ymd), monthOf(ymd), dayOf(ymd), LeapRule::gregorian);
    ASSERT_EQ(static_cast<unsigned>(weekdayNumber(state)), weekday{d}.c_encoding())
        << yearOf(ymd) << "-" << monthOf(ymd) << "-" << dayOf(ymd);
    if (monthOf(ymd) == 3 && dayOf(ymd) == 1 && !ymd.year().is_leap()) {
      ASSERT_EQ(weekdayNumber(counted(yearOf(ymd), 2, 29, LeapRule::gregorian)),
                weekdayNumber(state))
          << yearOf(ymd);
    }
  }
}

// Where the two calendars agree, the weekday is the Gregorian one.
TEST(WeekdayPropertyTest, MatchesTheGregorianCalendarFrom1600To2000) {
  const sys_days first = year{1600} / March / 1;
  const sys_days last = year{2000} / February / 28;
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    const ProgramState state = counted(yearOf(ymd), monthOf(ymd), dayOf(ymd));
    ASSERT_EQ(static_cast<unsigned>(weekdayNumber(state)), weekday{d}.c_encoding())
        << yearOf(ymd) << "-" << monthOf(ymd) << "-" << dayOf(ymd);
  }
}

class ClosedFormTest : public ::testing::TestWithParam<RuleCase> {};

// The closed form gives every accepted date the day count's number of days (signed: a backward
// count is the distance before the reference day) and its weekday, in every year.
TEST_P(ClosedFormTest, EqualsTheDayCountOnEveryAcceptedDate) {
  const LeapRule rule = GetParam().rule;
  constexpr std::array<std::int16_t, 13> kAccepted{0,  31, 29, 31, 30, 31, 30,
                                                   31, 31, 30, 31, 30, 31};
  std::int64_t compared = 0;
  for (std::int32_t year = -32768; year <= 32767; ++year) {
    for (std::int16_t month = 1; month <= 12; ++month) {
      for (std::int16_t day = 1; day <= kAccepted[static_cast<std::size_t>(month)]; ++day) {
        const ProgramState state = counted(year, month, day, rule);
        const auto count = static_cast<std::int32_t>(state.dayCount);
        const CalendarDate date{month, day, static_cast<std::int16_t>(year)};
        const std::int32_t closed = countDays(date, rule);
        ASSERT_EQ(closed, state.countsBack ? -count : count) << year << "-" << month << "-" << day;
        ASSERT_EQ(selectWeekday(closed), weekdayNumber(state))
            << year << "-" << month << "-" << day;
        ++compared;
      }
    }
  }
  std::cout << GetParam().name << ": " << compared << " dates compared, all equal\n";
}

INSTANTIATE_TEST_SUITE_P(Rules, ClosedFormTest,
                         ::testing::Values(RuleCase{"Own", LeapRule::own},
                                           RuleCase{"Gregorian", LeapRule::gregorian}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolbrix::report
