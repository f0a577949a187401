#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report/calendar.h"

// The plain date: the one place that decides what it is, for the line filter's pass and its
// whole-line reading. Inline, as the filter calls it for every line.
namespace tolbrix::report {

// How a plain date's month and day are read: by branches, the fastest when a list writes them
// alike from line to line, or by arithmetic, the fastest when it mixes one digit and two at random
// and the branches would mispredict on half the lines. Both read every text alike.
enum class FieldWidths { alike, mixed };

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

// readDigits for one or two digits in a text that reaches past the widest plain date: whether the
// second is a digit sets the value and the step by arithmetic.
constexpr bool readOneOrTwoDigits(std::string_view text, std::size_t& at, std::int16_t& value) {
  const unsigned first = static_cast<unsigned char>(text[at]) - unsigned{'0'};
  if (first > 9) {
    value = 0;
    return false;
  }
  const unsigned second = static_cast<unsigned char>(text[at + 1]) - unsigned{'0'};
  const unsigned two = second <= 9 ? 1U : 0U;
  value = static_cast<std::int16_t>(first + two * (9 * first + second));
  at += 1 + two;
  return true;
}

// A month or a day, and something after it.
template <bool kWhole, FieldWidths kWidths>
constexpr bool readMonthOrDay(std::string_view text, std::size_t& at, std::int16_t& value) {
  if constexpr (kWhole && kWidths == FieldWidths::mixed) {
    return readOneOrTwoDigits(text, at, value);
  } else {
    return readDigits<kWhole>(text, at, 2, value) && (kWhole || at != text.size());
  }
}

template <bool kWhole, FieldWidths kWidths>
constexpr std::size_t readPlainDate(std::string_view text, CalendarDate& date) {
  std::size_t at = 0;
  if (!readMonthOrDay<kWhole, kWidths>(text, at, date.month)) return 0;
  const char separator = text[at++];
  if (separator != '/' && separator != '-') return 0;
  if (!readMonthOrDay<kWhole, kWidths>(text, at, date.day)) return 0;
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
template <FieldWidths kWidths = FieldWidths::alike>
constexpr std::size_t readPlainDate(std::string_view text, CalendarDate& date) {
  return text.size() >= detail::kLongestPlainDate
             ? detail::readPlainDate<true, kWidths>(text, date)
             : detail::readPlainDate<false, kWidths>(text, date);
}

// Whether the whole of `text` is a plain date, read into `date` when it is. Only a text of a plain
// date's length is read, which lets nearly every text that is no date go at once.
constexpr bool isPlainDate(std::string_view text, CalendarDate& date) {
  return text.size() >= 8 && text.size() <= detail::kLongestPlainDate &&
         readPlainDate(text, date) == text.size();
}

namespace detail {

// A character that ends the year's number where it stands and takes no part in finding the
// separators: no digit, point, exponent letter, blank, type mark that must fit, "/" or "-".
constexpr bool endsYear(char c) {
  switch (c) {
    case '.':
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case ' ':
    case '\t':
    case '%':
    case '&':
    case '/':
    case '-':
      return false;
    default:
      return c < '0' || c > '9';
  }
}

}  // namespace detail

// Whether `tail`, what follows a plain date in a text of a date argument's length (no CR, NUL or
// line feed in it), leaves the text that date: blanks, which the year's number is read past, then
// perhaps a point, which leaves it whole, then nothing or a character that ends the number; and no
// "/" or "-", which would move a separator. The month and day are read before the tail.
constexpr bool leavesPlainDate(std::string_view tail) {
  for (const char c : tail) {
    if (c == '/' || c == '-') return false;
  }
  std::size_t at = 0;
  while (at < tail.size() && (tail[at] == ' ' || tail[at] == '\t')) ++at;
  if (at < tail.size() && tail[at] == '.') ++at;
  return at == tail.size() || detail::endsYear(tail[at]);
}

}  // namespace tolbrix::report
