#include "report/date_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "report/fault.h"
#include "report/plain_date.h"
#include "testing/printable.h"

namespace tolbrix::report {
namespace {

struct Date {
  std::int16_t month;
  std::int16_t day;
  std::int16_t year;
};

// What the reader makes of one argument: a date, a rejection, or a run-time error.
struct ReaderCase {
  std::string argument;
  std::optional<Date> accepted;
  std::optional<RunTimeError> error;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << testing::quoted(c.argument);
}

ReaderCase accepts(std::string argument, std::int16_t m, std::int16_t d, std::int16_t y) {
  return {std::move(argument), Date{m, d, y}, std::nullopt};
}
ReaderCase rejects(std::string argument) {
  return {std::move(argument), std::nullopt, std::nullopt};
}
ReaderCase fails(std::string argument, RunTimeError number) {
  return {std::move(argument), std::nullopt, number};
}

class DateReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(DateReaderTest, ReadsAsWritten) {
  const ReaderCase& c = GetParam();
  Fault fault;
  const std::optional<CalendarDate> date = readDateArgument(c.argument, fault);
  if (c.error) {
    ASSERT_TRUE(fault) << "expected run-time error " << static_cast<int>(*c.error);
    EXPECT_EQ(fault.raised()->error, *c.error);
    return;
  }
  ASSERT_FALSE(fault) << static_cast<int>(fault.raised()->error);
  ASSERT_EQ(date.has_value(), c.accepted.has_value());
  if (c.accepted) {
    EXPECT_EQ(date->month, c.accepted->month);
    EXPECT_EQ(date->day, c.accepted->day);
    EXPECT_EQ(date->year, c.accepted->year);
  }
}

using enum RunTimeError;

INSTANTIATE_TEST_SUITE_P(
    Arguments, DateReaderTest,
    ::testing::Values(accepts("12/25/1990", 12, 25, 1990), accepts("12-25-1990", 12, 25, 1990),
                      accepts("1/5/1990", 1, 5, 1990), accepts("01/05/90", 1, 5, 90),
                      rejects("1/5/90"), rejects("12/25/1990 "), rejects(""), rejects("02/30/1999"),
                      accepts("02/29/1999", 2, 29, 1999), accepts("2/29/1900", 2, 29, 1900),
                      rejects("04/31/1990"), accepts("11/30/1990", 11, 30, 1990),
                      rejects("13/01/1990"), rejects("00/10/1990"), rejects("12/00/1990"),
                      rejects("12/32/1990"), rejects("1990/12/25"),
                      accepts("1.5/2/1990", 2, 2, 1990), accepts("2.5/2/1990", 2, 2, 1990),
                      rejects("0.5/2/1990"), accepts("12/25/19.5", 12, 25, 20),
                      // Both separators: their positions are added.
                      rejects("12/25-1990"), rejects("12-25/1990"), rejects("1-5/1990"),
                      accepts("12-25-19-0", 12, 25, 19), rejects("12/25/-1"),
                      accepts("12-25--1", 12, 25, -1), rejects("12/-5/1990"),
                      // Blanks and stray characters.
                      accepts("1 2/5/1990", 12, 5, 1990), accepts("12/ 5/1990", 12, 5, 1990),
                      accepts("1/5/90 X", 1, 5, 90), accepts("\t12/25/90", 12, 25, 90),
                      rejects("12/251990"), accepts("12/2519/", 12, 25, 0),
                      accepts("12/25/199/", 12, 25, 199), accepts("12/25/1/90", 12, 25, 1),
                      accepts("12/25/ABCD", 12, 25, 0),
                      // Exponents and other bases.
                      accepts("1E1/5/1990", 10, 5, 1990), accepts("12/25/1D3", 12, 25, 1000),
                      accepts("12/25/1E4", 12, 25, 10000), rejects("1E-999/1/9"),
                      accepts("&HC/5/1990", 12, 5, 1990), accepts("&14/5/1990", 12, 5, 1990),
                      accepts("1/1/&HFFFF", 1, 1, -1), accepts("1/1/&H8000", 1, 1, -32768),
                      accepts("1/1/&O777", 1, 1, 511), accepts("12/25/&H", 12, 25, 0),
                      // The year's range.
                      accepts("1/1/32767", 1, 1, 32767), fails("1/1/32768", overflow),
                      accepts("1-1--32768", 1, 1, -32768), fails("1-1--32769", overflow),
                      fails("99999/1/90", overflow), fails("1E999/1/90", overflow),
                      fails("12/25/4E4", overflow), fails("1/1/1E999", overflow),
                      // Type marks.
                      fails("%1/25/1990", typeMismatch), fails("12/%5/1990", typeMismatch),
                      fails("12/25/1.5%", typeMismatch), fails("1.5&/2/199", typeMismatch),
                      accepts("12/25/90%", 12, 25, 90), accepts("12/25/90#", 12, 25, 90),
                      accepts("12/25/90!", 12, 25, 90), accepts("12&/5/1990", 12, 5, 1990),
                      // A "/" and a "-" after the day push the year's start past the end.
                      fails("1/-0012/-9", illegalFunctionCall)));

struct Outcome {
  std::optional<CalendarDate> date;
  std::optional<RunTimeError> error;
  CallSite site;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
  if (outcome.date) {
    *os << outcome.date->month << "/" << outcome.date->day << "/" << outcome.date->year;
  } else if (outcome.error) {
    *os << "error " << static_cast<int>(*outcome.error) << " at " << outcome.site.segment << ":"
        << outcome.site.offset;
  } else {
    *os << "bad date";
  }
}

Outcome outcomeOf(const std::string& text,
                  std::optional<CalendarDate> (*read)(std::string_view, Fault&)) {
  Fault fault;
  const std::optional<CalendarDate> date = read(text, fault);
  if (!fault) return {date, std::nullopt, {}};
  return {date, fault.raised()->error, fault.raised()->site};
}

// The reader's shortcuts give what the rules give, field by field, for every month and day of one
// or two digits, both separators, and years of one to four digits.
// A length of 8 in 16 bits: a reader that narrowed it first would take the text for a date's.
TEST(DateReaderLengthTest, ATextFarLongerThanAnyDateIsNone) {
  const std::string text = "12/25/1990" + std::string(65534, ' ');
  for (const auto read : {readDateArgument, readDateArgumentByTheRules}) {
    Fault fault;
    EXPECT_FALSE(read(text, fault).has_value());
    EXPECT_FALSE(fault);
  }
}

TEST(PlainDateShortcutTest, ReadsEveryPlainFormAsTheRulesDo) {
  std::vector<std::string> numbers;
  for (int n = 0; n < 10; ++n) numbers.push_back(std::to_string(n));
  for (int n = 0; n < 100; ++n) {
    numbers.push_back({static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
  }
  const std::vector<std::string> years{"0",    "7",    "00",   "19",   "90",   "000",  "199",
                                       "999",  "0000", "0099", "1600", "1899", "1900", "1901",
                                       "1990", "2000", "2024", "9999", "32",   "3276"};
  int compared = 0;
  for (const char separator : {'/', '-'}) {
    for (const std::string& month : numbers) {
      for (const std::string& day : numbers) {
        for (const std::string& year : years) {
          std::string text = month;
          text.append(1, separator).append(day).append(1, separator).append(year);
          ASSERT_EQ(outcomeOf(text, readDateArgument), outcomeOf(text, readDateArgumentByTheRules))
              << text;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 2 * 110 * 110 * 20);
}

// The plain date read both ways, by branches and by arithmetic, from every text whose first six
// characters are digits, separators, a letter or a blank, in every place, then a year and more:
// the same length and the same three numbers, whether or not the text reaches past a plain date.
TEST(PlainDateWidthsTest, ReadsEveryTextAlikeBothWays) {
  constexpr std::string_view kPlaces = "079/-x ";
  std::size_t texts = 1;
  for (int i = 0; i < 6; ++i) texts *= kPlaces.size();
  int readAsDates = 0;
  for (std::size_t n = 0; n < texts; ++n) {
    std::string start;
    for (std::size_t rest = n, i = 0; i < 6; ++i, rest /= kPlaces.size()) {
      start += kPlaces[rest % kPlaces.size()];
    }
    for (const std::string_view after : {"1990\n12/25/1990", "19x", "1", ""}) {
      const std::string text = start + std::string(after);
      CalendarDate byBranches;
      CalendarDate byArithmetic;
      const std::size_t length = readPlainDate<FieldWidths::alike>(text, byBranches);
      ASSERT_EQ(readPlainDate<FieldWidths::mixed>(text, byArithmetic), length)
          << testing::quoted(text);
      if (length == 0) continue;
      ++readAsDates;
      ASSERT_EQ(byArithmetic, byBranches) << testing::quoted(text);
    }
  }
  EXPECT_GT(readAsDates, 1000);
}

// A text of 8 to 10 characters: of every ten, `digits` digits, a slash and a dash, the rest drawn
// from `others`.
std::string randomDateLikeText(std::mt19937_64& random, std::uint64_t digits,
                               std::string_view others) {
  std::string text(8 + random() % 3, '0');
  for (char& c : text) {
    const auto pick = random() % 10;
    if (pick < digits) {
      c = static_cast<char>('0' + random() % 10);
    } else if (pick < digits + 2) {
      c = pick == digits ? '/' : '-';
    } else {
      c = others[random() % others.size()];
    }
  }
  return text;
}

// Every text of 8 characters of two digits, the two separators and a blank, and of 9 without
// the blank, which puts the separators in every place, fields of every length, blanks before and
// inside them and years out of range; then random texts of 8 to 10 characters, mostly digits and
// separators: the reader's shortcuts give what the rules give, down to the error and its site.
TEST(DateReaderShortcutTest, ReadsEveryTextAsTheRulesDo) {
  for (const auto& [length, places] : {std::pair<std::size_t, std::string_view>{8, "19/- "},
                                       std::pair<std::size_t, std::string_view>{9, "19/-"}}) {
    std::size_t texts = 1;
    for (std::size_t i = 0; i < length; ++i) texts *= places.size();
    for (std::size_t n = 0; n < texts; ++n) {
      std::string text;
      for (std::size_t rest = n, i = 0; i < length; ++i, rest /= places.size()) {
        text += places[rest % places.size()];
      }
      ASSERT_EQ(outcomeOf(text, readDateArgument), outcomeOf(text, readDateArgumentByTheRules))
          << testing::quoted(text);
    }
  }
  constexpr std::string_view kOthers = " \t.E%&H+X";
  std::mt19937_64 random(8);
  for (int n = 0; n < 300000; ++n) {
    const std::string text = randomDateLikeText(random, 6, kOthers);
    ASSERT_EQ(outcomeOf(text, readDateArgument), outcomeOf(text, readDateArgumentByTheRules))
        << testing::quoted(text);
  }
}

// The command tail keeps letters as they come, so the reader must take each in either case:
// "E" and "D" of an exponent, "H" and "O" of another base, the hexadecimal digits, and every other
// letter as what ends a number. Random texts of 8 to 10 characters read alike in both cases.
TEST(DateReaderCaseTest, ReadsLettersInEitherCase) {
  constexpr std::string_view kOthers = " .%&+eEdDhHoOaAfFxXzZ";
  std::mt19937_64 random(26);
  for (int n = 0; n < 300000; ++n) {
    const std::string text = randomDateLikeText(random, 5, kOthers);
    std::string upper = text;
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    ASSERT_EQ(outcomeOf(text, readDateArgument), outcomeOf(upper, readDateArgument))
        << testing::quoted(text);
  }
}

}  // namespace
}  // namespace tolbrix::report
