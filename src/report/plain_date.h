#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report/date_answer.h"
#include "report/program_state.h"

// The plain date: the one place that decides what it is, for the reader's shortcut and the line
// filter's pass alike. Inline, as the filter calls it for every line.
namespace tolbrix::report {

// The months' lengths as the program fills its table before a date is read: February has 29 days
// whatever the year.
inline constexpr std::array<std::int16_t, 13> kMonthDays{0,  31, 29, 31, 30, 31, 30,
                                                         31, 31, 30, 31, 30, 31};

namespace detail {

// The widest plain date: nothing past it is read.
inline constexpr std::size_t kLongestPlainDate = 10;

// Up to `most` digits at `at`, at least one: false when there is none. `kWhole` says that the
// text reaches past the widest plain date, which spares a bound check a digit.
template <bool kWhole>
constexpr bool readDigits(std::string_view text, std::size_t& at, std::size_t most,
                          std::int16_t& value) {
  const std::size_t first = at;
  unsigned number = 0;
  while ((kWhole || at < text.size()) && at - first < most) {
    const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    if (digit > 9) break;
    number = number * 10 + digit;
    ++at;
  }
  value = static_cast<std::int16_t>(number);
  return at != first;
}

template <bool kWhole>
constexpr std::size_t readPlainDate(std::string_view text, CalendarDate& date) {
  std::size_t at = 0;
  if (!readDigits<kWhole>(text, at, 2, date.month) || (!kWhole && at == text.size())) return 0;
  const char separator = text[at++];
  if (separator != '/' && separator != '-') return 0;
  if (!readDigits<kWhole>(text, at, 2, date.day) || (!kWhole && at == text.size())) return 0;
  if (text[at++] != separator) return 0;
  if (!readDigits<kWhole>(text, at, 4, date.year) || at < 8) return 0;
  return at;
}

}  // namespace detail

// The form nearly every date has: one or two digits, a "/" or a "-", one or two digits, the same
// separator, one to four digits, 8 to 10 characters in all. By the rules such a text reads as
// exactly these three numbers (the day field may take the second separator, which ends its
// number), so it needs none of the general reading. Reads one at the start of `text`: how many
// characters it takes, or 0 when `text` starts with none. What follows is the caller's to judge.
constexpr std::size_t readPlainDate(std::string_view text, CalendarDate& date) {
  return text.size() >= detail::kLongestPlainDate ? detail::readPlainDate<true>(text, date)
                                                  : detail::readPlainDate<false>(text, date);
}

// Whether the whole of `text` is a plain date, read into `date` when it is. Only a text of a plain
// date's length is read, which lets nearly every text that is no date go at once.
constexpr bool isPlainDate(std::string_view text, CalendarDate& date) {
  return text.size() >= 8 && text.size() <= detail::kLongestPlainDate &&
         readPlainDate(text, date) == text.size();
}

// Whether the date names a day of the month table: the checks the rules make of a date read.
constexpr bool isAcceptedDate(const CalendarDate& date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= kMonthDays[static_cast<std::size_t>(date.month)];
}

namespace detail {

// Days before each month in a year counted from March, so that a leap day is the last of its
// year and 29 February of a common year is the day after the 28th, as the day count has it.
inline constexpr std::array<std::int32_t, 13> kDaysBeforeFromMarch{0,   306, 337, 0,   31,  61, 92,
                                                                   122, 153, 184, 214, 245, 275};

// A day number of an accepted date of the year 0 or later.
constexpr std::int32_t dayNumber(const CalendarDate& date, LeapRule rule) {
  // Whole 400-year cycles added keep every division on numbers that are not negative.
  const std::int32_t year = date.year + 400 - (date.month < 3 ? 1 : 0);
  const std::int32_t leapDays =
      year / 4 - year / 100 + (rule == LeapRule::gregorian ? year / 400 : 0);
  return 365 * year + leapDays + kDaysBeforeFromMarch[static_cast<std::size_t>(date.month)] +
         date.day;
}

// What makes the reference day, Sunday 30 December 1900, weekday 0.
constexpr std::int32_t weekdayShift(LeapRule rule) {
  return 7 - dayNumber({12, 30, 1900}, rule) % 7;
}

}  // namespace detail

// The weekday the day count gives an accepted date of the year 0 or later, 0 for Sunday, in
// closed form.
constexpr std::int16_t weekdayOf(const CalendarDate& date, LeapRule rule) {
  constexpr std::int32_t kOwnShift = detail::weekdayShift(LeapRule::own);
  constexpr std::int32_t kGregorianShift = detail::weekdayShift(LeapRule::gregorian);
  const std::int32_t shift = rule == LeapRule::gregorian ? kGregorianShift : kOwnShift;
  return static_cast<std::int16_t>((detail::dayNumber(date, rule) + shift) % 7);
}

}  // namespace tolbrix::report
